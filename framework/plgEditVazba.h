// The binding of the record editor's data controls to the fields of its one-row record: line edits, check
// boxes and combo boxes show the field and write what the user types back into it.
#pragma once
#include <QObject>
#include <string>
#include <vector>

#include "plgOrbeno.h"
#include "plgZaznam.h"

class QWidget;

class TplgVazbaEditoru : public QObject {
  Q_OBJECT
 public:
  TplgVazbaEditoru(TplgQuery& zaznam, TOrbeno H, QObject* parent = nullptr);

  //! Binds the control to the field; the control shows the field's text at once.
  void Pripoj(QWidget* control, const std::string& pole);
  //! The field bound to the control, or null.
  TplgPole* PoleOvladace(const QWidget* control) const;
  //! Shows every field in its controls again (after the record was reloaded or cancelled).
  void Nacti();
  //! While suspended, a control changed by the program writes nothing into the record.
  void Pozastav(bool ano) { FPozastaveno = ano; }

 private:
  struct TVazba {
    QWidget* Ovladac;
    std::string Pole;
  };
  void Zobraz(const TVazba& v);
  void Zapis(QWidget* control, const QString& text);
  TplgQuery& FZaznam;
  TOrbeno FOrbeno;
  std::vector<TVazba> FVazby;
  bool FPozastaveno = false;
};
