#include "plgVlastnosti.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

#include "plgChyba.h"
#include "plgFormat.h"

namespace {

const char* VlastnostRTTI = "plgMain.plgSetPropertiesOfObjectRTTI: ";

// The automation type number of a value, as the second figure of the value-kind error.
int TypVariantu(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Empty:
      return 0;
    case Variant::Kind::Null:
      return 1;
    case Variant::Kind::Int32:
      return 3;
    case Variant::Kind::Double:
      return 5;
    case Variant::Kind::DateTime:
      return 7;
    case Variant::Kind::Text:
      return 8;
    case Variant::Kind::Bool:
      return 11;
    case Variant::Kind::Int64:
      return 20;
    case Variant::Kind::Binary:
      return 0x2011;
  }
  return -1;
}

[[noreturn]] void ChybaVariantu(const std::string& jmeno, const Variant& v) {
  throw EPlgChyba(VlastnostRTTI + Format("nezapojeny typ variantu (%s,%d)", {jmeno, TypVariantu(v)}));
}

bool JeCele(const Variant& v) {
  return v.kind() == Variant::Kind::Int32 || v.kind() == Variant::Kind::Int64;
}

void NastavVlastnost(QObject* objekt, const std::string& jmeno, const Variant& hodnota) {
  const QMetaObject* mo = objekt->metaObject();
  const int index = mo->indexOfProperty(jmeno.c_str());
  if (index < 0) throw EPlgChyba(VlastnostRTTI + Format("neznama property (%s)", {jmeno}));
  const QMetaProperty p = mo->property(index);
  QVariant q;
  if (p.isEnumType()) {
    const QMetaEnum e = p.enumerator();
    if (hodnota.kind() == Variant::Kind::Text) {
      bool ok = false;
      const std::string klic = hodnota.toUtf8();
      const int v = e.isFlag() ? e.keysToValue(klic.c_str(), &ok) : e.keyToValue(klic.c_str(), &ok);
      if (!ok) throw EPlgChyba(VlastnostRTTI + Format("neznama hodnota vyctu (%s,%s)", {jmeno, klic}));
      q = v;
    } else if (JeCele(hodnota)) {
      q = static_cast<int>(hodnota.toInt64());
    } else {
      ChybaVariantu(jmeno, hodnota);
    }
  } else {
    switch (p.metaType().id()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::ULong:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
        if (!JeCele(hodnota)) ChybaVariantu(jmeno, hodnota);
        q = static_cast<qlonglong>(hodnota.toInt64());
        break;
      case QMetaType::Bool:
        if (hodnota.kind() == Variant::Kind::Bool)
          q = hodnota.toBool();
        else if (JeCele(hodnota))
          q = hodnota.toInt64() != 0;
        else
          ChybaVariantu(jmeno, hodnota);
        break;
      case QMetaType::QString:
        if (hodnota.kind() != Variant::Kind::Text) ChybaVariantu(jmeno, hodnota);
        q = QString::fromStdString(hodnota.toUtf8());
        break;
      default:
        throw EPlgChyba(VlastnostRTTI + Format("nezapojeny typ property (%d)", {p.metaType().id()}));
    }
  }
  if (!p.write(objekt, q)) throw EPlgChyba(VlastnostRTTI + Format("property (%s) nelze zapsat", {jmeno}));
}

}  // namespace

void plgSetPropertiesOfObjectRTTI(QObject* objekt, const std::vector<std::string>& jmena,
                                  const std::vector<Variant>& hodnoty) {
  if (!objekt) throw EPlgChyba(std::string(VlastnostRTTI) + "chybi objekt");
  if (jmena.size() != hodnoty.size())
    throw EPlgChyba(VlastnostRTTI +
                    Format("pocet nazvu (%d) a hodnot (%d) se lisi", {jmena.size(), hodnoty.size()}));
  for (std::size_t i = 0; i < jmena.size(); ++i) NastavVlastnost(objekt, jmena[i], hodnoty[i]);
}
