// The record editor's captions: numbered tab sheets with Alt+digit, and labels of data controls with a free
// keyboard accelerator and a closing ":".
#pragma once
#include <array>

class QTabWidget;
class QWidget;

//! Letters A to Z already used as accelerators on one form.
using TPouzitaPismena = std::array<bool, 26>;

//! The first nine tabs read "%d - %s"; each gets an Alt+digit shortcut that shows it when it is visible.
void OcislujZalozky(QTabWidget* zalozky);
//! Every label bound to a control with a caption without "&" gets "&" before its first letter A to Z
//! (a to z upper-cased) not yet used, which is then marked used; a caption not ending with ":" gets one
//! unless the label's "Tag" property is 1.
void DoplnPopisky(QWidget* form, TPouzitaPismena& pouzite);
