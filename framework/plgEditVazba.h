// The binding of the record editor's data controls to the fields of its one-row record: line edits, check
// boxes, combo boxes and memos show the field in the user's format and write what the user typed back into
// it when the user leaves the control or confirms, never at each keystroke.
#pragma once
#include <QObject>
#include <string>
#include <vector>

#include "plgOrbeno.h"
#include "plgZaznam.h"

class QLocale;
class QWidget;

class TplgVazbaEditoru : public QObject {
  Q_OBJECT
 public:
  TplgVazbaEditoru(TplgQuery& zaznam, TOrbeno H, QObject* parent = nullptr);

  //! Binds the control to the field; the control shows the field's text at once.
  void Pripoj(QWidget* control, const std::string& pole);
  //! The field bound to the control, or null.
  TplgPole* PoleOvladace(const QWidget* control) const;
  //! Shows every field in its controls again (after the record was reloaded or cancelled); what was typed
  //! and not yet written is dropped.
  void Nacti();
  //! While suspended, a control changed by the program writes nothing into the record.
  void Pozastav(bool ano) { FPozastaveno = ano; }
  //! Writes what was typed into every control not yet written; the first control whose text its field
  //! cannot take (it stays marked), or null when all were written.
  QWidget* PotvrdVse();
  //! Some control holds typed text that is not written into its field yet.
  bool MaNepotvrzene() const;
  //! The control is marked as holding a text its field cannot take.
  static bool JeOznacenChybne(const QWidget* control);

  //! The text a field shows in the editor: a number by its display mask (or with the decimals it has), a
  //! date-time in the locale's short form with a four-digit year, anything else as the record shows it.
  static QString TextPole(const TplgQuery& zaznam, const TplgPole& p, const QLocale& l);
  //! Takes a typed text into the field the way `TextPole` shows it (and as the record takes it otherwise);
  //! false, the field unchanged, for a text the field cannot take.
  static bool ZapisText(TplgQuery& zaznam, TplgPole& p, const QString& text, const QLocale& l);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct TVazba {
    QWidget* Ovladac;
    std::string Pole;
    //! Typed and not yet written.
    bool Ceka = false;
  };
  TVazba* Vazba(const QWidget* control);
  void Zobraz(TVazba& v);
  void Zmeneno(QWidget* control);
  bool Potvrd(TVazba& v);
  static void Oznac(QWidget* control, bool chybne);
  TplgQuery& FZaznam;
  TOrbeno FOrbeno;
  std::vector<TVazba> FVazby;
  bool FPozastaveno = false;
};
