// The application's other windows, disabled while a progress window or a result list is open.
#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

//! Disables every visible, enabled top-level window but `okno` and lists them.
void ZakazOstatniOkna(QWidget* okno, QList<QPointer<QWidget>>& seznam);
//! Enables the listed windows that still exist and empties the list.
void PovolOkna(QList<QPointer<QWidget>>& seznam);
