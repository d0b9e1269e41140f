// The "..." button beside a looked-up field of the warehouse dialogs.
#pragma once

class QToolButton;
class QWidget;

//! A "..." tool button named `jmeno` in `rodic` that takes no focus, so that Tab moves between the fields.
QToolButton* TlacitkoVyberu(QWidget* rodic, const char* jmeno);
