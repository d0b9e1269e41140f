// The remembered windows of the plug-in's dialogs: one entry per dialog class, kept while the library is
// loaded.
#pragma once
#include <map>
#include <string>

class QWidget;

//! One remembered window.
struct TPrvekHistorie {
  bool IsMax = false;
  int hLeft = 0, hTop = 0, hHeight = 0, hWidth = 0;
  std::string hNameComponent;

  //! Captures the form's state.
  static TPrvekHistorie Create(const QWidget& AForm);
  //! Applies the state: maximized, or left, top, height and width.
  void NactiSe(QWidget& AForm) const;
};

//! The sorted list keyed by the dialog's class name.
using THistorieOken = std::map<std::string, TPrvekHistorie>;

//! The library's one list.
THistorieOken& HistorieOken();
