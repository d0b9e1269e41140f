#include "plgCteniSchematu.h"

#include <algorithm>

#include "plgFormat.h"
#include "plgKonfig.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"

namespace {

// The query texts of the readers.
std::string SqlExistujiciTabulky(const std::string& tabWhere) {
  return Format("SELECT name FROM sysobjects WHERE name IN(%s) AND xtype='U'", {tabWhere});
}

std::string SqlSloupce(const std::string& tabWhere) {
  return Format(
      "SELECT sysobjects.name,\r"
      "syscolumns.name,\r"
      "systypes.name,\r"
      "COLUMNPROPERTY(sysobjects.id,syscolumns.name,'IsIdentity'),\r"
      "syscolumns.isnullable,\r"
      "syscolumns.prec,\r"
      "syscolumns.xprec,\r"
      "syscolumns.scale\r"
      "FROM sysobjects\r"
      "JOIN syscolumns ON sysobjects.id=syscolumns.id\r"
      "JOIN systypes ON syscolumns.xusertype=systypes.xusertype\r"
      "WHERE syscolumns.iscomputed=0 and sysobjects.xtype='U' AND sysobjects.name IN(%s)\r"
      "ORDER BY sysobjects.name",
      {tabWhere});
}

std::string SqlPocitaneSloupce(const std::string& tabWhere) {
  return Format(
      "SELECT sysobjects.name,\r"
      "syscolumns.name,\r"
      "systypes.name,\r"
      "COLUMNPROPERTY(sysobjects.id,syscolumns.name,'IsIdentity'),\r"
      "syscolumns.isnullable,\r"
      "syscolumns.prec,\r"
      "syscolumns.xprec,\r"
      "syscolumns.scale,\r"
      "substring(text,    1,2000) + '|',\r"
      "substring(text, 2001,2000) + '|'\r"
      "FROM sysobjects\r"
      "JOIN syscolumns ON sysobjects.id=syscolumns.id\r"
      "JOIN systypes ON syscolumns.xusertype=systypes.xusertype\r"
      "JOIN syscomments ON syscolumns.id=syscomments.id AND syscolumns.colid=syscomments.number\r"
      "WHERE syscolumns.iscomputed=1 and sysobjects.xtype='U' AND sysobjects.name IN(%s)\r"
      "ORDER BY sysobjects.name",
      {tabWhere});
}

std::string SqlKlice(const std::string& tabWhere) {
  return Format(
      "SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE sysobjects.xtype IN('UQ','PK') AND o2.id = sysobjects.parent_obj AND o2.name IN(%s)",
      {tabWhere});
}

std::string SqlDefaultyAChecky(const std::string& tabWhere) {
  return Format(
      "SELECT sysobjects.name,\r"
      "syscomments.text,\r"
      "OBJECTPROPERTY(sysobjects.id,'CnstIsDisabled'),\r"
      "o2.name\r"
      "FROM sysobjects,syscomments,sysobjects o2\r"
      "WHERE sysobjects.id=syscomments.id\r"
      "AND sysobjects.xtype IN('D','C')\r"
      "AND o2.id=sysobjects.parent_obj\r"
      "AND o2.name IN(%s)",
      {tabWhere});
}

std::string SqlCiziKlice(const std::string& tabWhere) {
  std::string s =
      "SELECT OBJECTPROPERTY(constid,'CnstIsDisabled'),\r"
      "OBJECT_NAME(constid),\r"
      "OBJECT_NAME(rkeyid),\r";
  for (int i = 1; i <= 16; ++i) s += Format("COL_NAME(rkeyid,rkey%d),\r", {i});
  s += "OBJECT_NAME(fkeyid)\r"
       "FROM sysreferences\r"
       "JOIN sysobjects ON fkeyid=id WHERE name IN(%s)";
  return Format(s, {tabWhere});
}

std::string SqlIndexy(const std::string& prefixTabulek) {
  std::string s =
      "SELECT name, OBJECT_NAME(id),\r"
      "INDEXPROPERTY(id,name,'IsClustered'),\r";
  // The eighth index column is the last one selected; a comma after it would end the select list early.
  for (int i = 1; i <= 8; ++i)
    s += Format(i < 8 ? "INDEX_COL(OBJECT_NAME(id),indid,%d),\r" : "INDEX_COL(OBJECT_NAME(id),indid,%d)\r",
                {i});
  s += "FROM sysindexes\r"
       "WHERE indid BETWEEN 1 AND 254\r"
       "AND INDEXPROPERTY(id,name,'IsStatistics')=0\r"
       "AND INDEXPROPERTY(id, name, 'IsUnique')=0\r"
       "AND OBJECT_NAME(id) LIKE %s";
  return Format(s, {SqlNStr(prefixTabulek + "%")});
}

std::string SqlZavisleObjekty(const std::string& tabulka) {
  return Format(
      "SELECT 'D',o.name,OBJECT_NAME(o.parent_obj),c.name,0,0,NULL,0\r"
      "FROM sysobjects o JOIN syscolumns c ON c.id=o.parent_obj AND c.cdefault=o.id\r"
      "WHERE o.xtype='D' AND o.parent_obj=OBJECT_ID(%0:s)\r"
      "UNION ALL\r"
      "SELECT 'C',o.name,OBJECT_NAME(o.parent_obj),NULL,0,0,m.text,0\r"
      "FROM sysobjects o JOIN syscomments m ON m.id=o.id\r"
      "WHERE o.xtype='C' AND o.parent_obj=OBJECT_ID(%0:s)\r"
      "UNION ALL\r"
      "SELECT 'F',OBJECT_NAME(f.constid),OBJECT_NAME(f.fkeyid),COL_NAME(f.fkeyid,f.fkey),0,0,NULL,f.keyno\r"
      "FROM sysforeignkeys f WHERE f.fkeyid=OBJECT_ID(%0:s)\r"
      "UNION ALL\r"
      "SELECT 'R',OBJECT_NAME(f.constid),OBJECT_NAME(f.fkeyid),COL_NAME(f.rkeyid,f.rkey),0,0,\r"
      "COL_NAME(f.fkeyid,f.fkey),f.keyno\r"
      "FROM sysforeignkeys f WHERE f.rkeyid=OBJECT_ID(%0:s) AND f.fkeyid<>f.rkeyid\r"
      "UNION ALL\r"
      "SELECT 'CC',c.name,OBJECT_NAME(c.id),NULL,0,0,m.text,0\r"
      "FROM syscolumns c JOIN syscomments m ON m.id=c.id AND m.number=c.colid\r"
      "WHERE c.id=OBJECT_ID(%0:s) AND c.iscomputed=1\r"
      "UNION ALL\r"
      "SELECT ISNULL(o.xtype,'IX'),i.name,OBJECT_NAME(i.id),COL_NAME(k.id,k.colid),INDEXPROPERTY(i.id,i.name,'IsClustered'),INDEXPROPERTY(i.id,i.name,'IsUnique'),NULL,k.keyno\r"
      "FROM sysindexes i JOIN sysindexkeys k ON k.id=i.id AND k.indid=i.indid\r"
      "LEFT JOIN sysobjects o ON o.parent_obj=i.id AND o.name=i.name AND o.xtype IN('PK','UQ')\r"
      "WHERE i.id=OBJECT_ID(%0:s) AND i.indid BETWEEN 1 AND 254 AND INDEXPROPERTY(i.id,i.name,'IsStatistics')=0\r"
      "ORDER BY 1,2,8",
      {SqlNStr(tabulka)});
}

std::string SqlPocetRadku(const std::string& tabulka, const std::string& podminka) {
  // Both parts go in as SQL text, so the caller must have quoted names and literals already.
  return Format("SELECT COUNT(*) FROM %s WHERE %s", {tabulka, podminka});
}

}  // namespace

// Leaves in `FSLTabs` the tables that the database does not have yet; `FTabWhere` is not changed
// and keeps naming the existing ones too.
void VyradExistujiciTabulky(TKontextInstalace& k) {
  if (k.FTabWhere.empty()) return;
  TObQuery q = k.H.OtevriSQL(SqlExistujiciTabulky(k.FTabWhere));
  for (; !q.Konec(); q.Dalsi()) {
    const std::string jmeno = q.Hodnota(0).toUtf8();
    k.FSLTabs.erase(std::remove_if(k.FSLTabs.begin(), k.FSLTabs.end(),
                                   [&](const auto& t) { return StejneBezVelikosti(t.first, jmeno); }),
                    k.FSLTabs.end());
    ZpracujUdalosti();
  }
}

namespace {

// Length, precision and scale stay text as `toUtf8` gives them. `JePocitany` marks a computed
// column on its own, so an empty expression cannot be taken for an ordinary column.
struct TSloupecVDB {
  std::string Tabulka, Sloupec, Typ;
  bool Identita = false, Null = false;
  std::string Delka, Presnost, Meritko;
  std::string Pocitany;
  bool JePocitany = false;
};

TSloupecVDB ctiSloupec(const TObQuery& q, bool pocitany) {
  TSloupecVDB s;
  s.Tabulka = q.Hodnota(0).toUtf8();
  s.Sloupec = q.Hodnota(1).toUtf8();
  s.Typ = q.Hodnota(2).toUtf8();
  auto jednicka = [](const Variant& v) { return !v.isNullOrEmpty() && v.toInt64() == 1; };
  s.Identita = jednicka(q.Hodnota(3));
  s.Null = jednicka(q.Hodnota(4));
  s.Delka = q.Hodnota(5).toUtf8();
  s.Presnost = q.Hodnota(6).toUtf8();
  s.Meritko = q.Hodnota(7).toUtf8();
  if (pocitany) {
    s.Pocitany = SpojPulky(q.Hodnota(8), q.Hodnota(9));
    s.JePocitany = true;
  }
  return s;
}

void predej(IPorovnaniSloupcu& porovnani, const TSloupecVDB& s) {
  porovnani.Kontrola(s.Sloupec, s.Typ, s.Identita, s.Null, s.Delka, s.Presnost, s.Meritko, s.Pocitany,
                     s.JePocitany);
}

}  // namespace

void CtiSloupce(TKontextInstalace& k, IPorovnaniSloupcu& porovnani) {
  if (k.FTabWhere.empty()) return;
  TObQuery bezne = k.H.OtevriSQL(SqlSloupce(k.FTabWhere));
  TObQuery pocitane = k.H.OtevriSQL(SqlPocitaneSloupce(k.FTabWhere));
  std::string predchozi;
  bool prvni = true;
  for (; !bezne.Konec(); bezne.Dalsi()) {
    TSloupecVDB s = ctiSloupec(bezne, false);
    if (prvni || !StejneBezVelikosti(s.Tabulka, predchozi)) {
      // The computed columns of the table just finished go first, then the next table begins.
      while (!prvni && !pocitane.Konec() && pocitane.Hodnota(0).toUtf8() == predchozi) {
        predej(porovnani, ctiSloupec(pocitane, true));
        pocitane.Dalsi();
      }
      porovnani.SetTabulka(k.K.TabulkaZeJmena(s.Tabulka));
      predchozi = s.Tabulka;
      prvni = false;
    }
    predej(porovnani, s);
    ZpracujUdalosti();
  }
  for (; !pocitane.Konec(); pocitane.Dalsi()) {
    TSloupecVDB s = ctiSloupec(pocitane, true);
    if (!StejneBezVelikosti(s.Tabulka, predchozi)) {
      porovnani.SetTabulka(k.K.TabulkaZeJmena(s.Tabulka));
      predchozi = s.Tabulka;
    }
    predej(porovnani, s);
    ZpracujUdalosti();
  }
  porovnani.SetTabulka(tZadna);
}

std::vector<TPomConstraint> CtiKlice(TKontextInstalace& k) {
  std::vector<TPomConstraint> out;
  if (k.FTabWhere.empty()) return out;
  TObQuery q = k.H.OtevriSQL(SqlKlice(k.FTabWhere));
  for (; !q.Konec(); q.Dalsi()) {
    // The query reads neither a text nor a disabled flag for keys, hence "" and 0.
    out.push_back(TPomConstraint{q.Hodnota(0).toUtf8(), "", 0, q.Hodnota(1).toUtf8()});
    ZpracujUdalosti();
  }
  return out;
}

std::vector<TPomConstraint> CtiDefaultyAChecky(TKontextInstalace& k) {
  std::vector<TPomConstraint> out;
  if (k.FTabWhere.empty()) return out;
  TObQuery q = k.H.OtevriSQL(SqlDefaultyAChecky(k.FTabWhere));
  for (; !q.Konec(); q.Dalsi()) {
    Variant b = q.Hodnota(2);
    out.push_back(TPomConstraint{q.Hodnota(0).toUtf8(), q.Hodnota(1).toUtf8(),
                                 b.isNullOrEmpty() ? 0 : static_cast<int>(b.toInt64()),
                                 q.Hodnota(3).toUtf8()});
    ZpracujUdalosti();
  }
  return out;
}

std::vector<TPomConstraintFK> CtiCiziKlice(TKontextInstalace& k) {
  std::vector<TPomConstraintFK> out;
  if (k.FTabWhere.empty()) return out;
  TObQuery q = k.H.OtevriSQL(SqlCiziKlice(k.FTabWhere));
  for (; !q.Konec(); q.Dalsi()) {
    TPomConstraintFK fk;
    Variant b = q.Hodnota(0);
    fk.FBlokovano = b.isNullOrEmpty() ? 0 : static_cast<int>(b.toInt64());
    fk.Jmeno = q.Hodnota(1).toUtf8();
    fk.FTabulka = q.Hodnota(2).toUtf8();
    std::string sloupce;
    // Unused column places are NULL and are skipped, so a key on A and B gives "A,B".
    for (int i = 0; i < 16; ++i) {
      Variant v = q.Hodnota(3 + i);
      if (v.isNullOrEmpty()) continue;
      if (!sloupce.empty()) sloupce += ',';
      sloupce += v.toUtf8();
    }
    fk.FAtributy = sloupce;
    fk.FVlastniTabulka = q.Hodnota(19).toUtf8();
    out.push_back(std::move(fk));
    ZpracujUdalosti();
  }
  return out;
}

std::vector<TIndexKontrola> CtiIndexy(TKontextInstalace& k) {
  std::vector<TIndexKontrola> out;
  if (k.FTabWhere.empty()) return out;
  // `FTabWhere` decides here whether to ask at all; the query itself goes by the table prefix and
  // so may cover tables outside that list.
  TObQuery q = k.H.OtevriSQL(SqlIndexy(Konfigurace().FPluginPrefixTabulek));
  for (; !q.Konec(); q.Dalsi()) {
    TIndexKontrola ix;
    ix.Jmeno = q.Hodnota(0).toUtf8();
    ix.Tabulka = q.Hodnota(1).toUtf8();
    Variant c = q.Hodnota(2);
    ix.Clustered = !c.isNullOrEmpty() && c.toInt64() == 1;
    for (int i = 0; i < 8; ++i) {
      Variant v = q.Hodnota(3 + i);
      if (v.isNullOrEmpty()) continue;
      if (!ix.Atributy.empty()) ix.Atributy += ',';
      ix.Atributy += v.toUtf8();
    }
    out.push_back(std::move(ix));
    ZpracujUdalosti();
  }
  return out;
}

std::vector<TZavislyObjekt> CtiZavisleObjekty(const TOrbeno& H, const std::string& tabulka) {
  std::vector<TZavislyObjekt> out;
  TObQuery q = H.OtevriSQL(SqlZavisleObjekty(tabulka));
  auto jednicka = [](const Variant& v) { return !v.isNullOrEmpty() && v.toInt64() == 1; };
  for (; !q.Konec(); q.Dalsi()) {
    // Fixed-width kinds such as `xtype` may arrive padded; "R " would miss the test for "R" below.
    std::string druh = q.Hodnota(0).toUtf8();
    while (!druh.empty() && druh.back() == ' ') druh.pop_back();
    const std::string jmeno = q.Hodnota(1).toUtf8();
    const std::string vlastni = q.Hodnota(2).toUtf8();
    // The rows of one object follow each other (ordered by kind and name).
    if (out.empty() || out.back().Druh != druh || !StejneBezVelikosti(out.back().Jmeno, jmeno) ||
        !StejneBezVelikosti(out.back().Tabulka, vlastni))
      out.push_back(
          TZavislyObjekt{druh, jmeno, vlastni, {}, "", {}, jednicka(q.Hodnota(4)), jednicka(q.Hodnota(5))});
    // One row per key column: a two-column foreign key gives one object with two entries in
    // `Sloupce`, in key order.
    if (!q.Hodnota(3).isNullOrEmpty()) out.back().Sloupce.push_back(q.Hodnota(3).toUtf8());
    // A check's long text comes in rows; a referencing foreign key gives its own column there.
    if (!q.Hodnota(6).isNullOrEmpty()) {
      // For 'R' both lists grow by one per row, so equal indexes pair a column of this table with
      // the one that refers to it.
      if (druh == "R")
        out.back().CiziSloupce.push_back(q.Hodnota(6).toUtf8());
      else
        out.back().Vyraz += q.Hodnota(6).toUtf8();
    }
    ZpracujUdalosti();
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> CtiVlastnikyOmezeni(const TOrbeno& H,
                                                                     const std::vector<std::string>& jmena) {
  std::vector<std::pair<std::string, std::string>> out;
  if (jmena.empty()) return out;
  std::string seznam;
  for (const std::string& j : jmena) seznam += (seznam.empty() ? "" : ",") + SqlNStr(j);
  TObQuery q = H.OtevriSQL(Format(
      "SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE o2.id = sysobjects.parent_obj AND sysobjects.name IN(%s) ORDER BY sysobjects.name",
      {seznam}));
  for (; !q.Konec(); q.Dalsi()) out.emplace_back(q.Hodnota(0).toUtf8(), q.Hodnota(1).toUtf8());
  return out;
}

int PocetRadku(const TOrbeno& H, const std::string& tabulka, const std::string& podminka) {
  TObQuery q = H.OtevriSQL(SqlPocetRadku(tabulka, podminka));
  // No row or NULL counts as 0 rows.
  return q.Konec() || q.Hodnota(0).isNullOrEmpty() ? 0 : static_cast<int>(q.Hodnota(0).toInt64());
}
