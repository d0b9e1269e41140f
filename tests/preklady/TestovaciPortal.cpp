/*
 * Gives the tests a translation portal of their own and what they need to reach it. The
 * certificates are made on first use and shared by the whole program, while each TPortal has its
 * own folder, node process, port and log. The constructor writes the fixture to a file, starts
 * node and reads the port from the line it prints; the endpoint and the setting are built from
 * that port. What the portal received comes back through its log, read afresh on each request for
 * it. TNastaveni passes the setting on through the environment until it is destroyed.
 */
#include "TestovaciPortal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "plgNastaveniPortalu.h"

namespace portal {

namespace {

namespace fs = std::filesystem;

void Spust(const QString& program, const QStringList& argumenty) {
  QProcess p;
  // Merged, so that the readAll() in the failure text also holds what the program wrote to its
  // error output.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, argumenty);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error((program + " " + argumenty.join(' ') + " failed: " + p.readAll()).toStdString());
}

// The test certificates, made once per test program in a folder of its own.
struct TCertifikaty {
  QTemporaryDir slozka;
  QString cesta(const char* jmeno) const { return slozka.filePath(jmeno); }

  void autorita(const char* jmeno) {
    Spust("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", cesta(jmeno) + ".key", "-out", cesta(jmeno) + ".pem", "-days", "2", "-subj",
                      QString("/CN=") + jmeno, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"});
  }
  void server(const char* jmeno, const char* ca, const char* san) {
    Spust("openssl", {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                      cesta(jmeno) + ".key", "-out", cesta(jmeno) + ".csr", "-subj", "/CN=portal"});
    const QString ext = cesta(jmeno) + ".ext";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it below.
    std::ofstream(ext.toStdString())
        << "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=" << san << "\n";
    Spust("openssl", {"x509", "-req", "-in", cesta(jmeno) + ".csr", "-CA", cesta(ca) + ".pem", "-CAkey",
                      cesta(ca) + ".key", "-CAcreateserial", "-out", cesta(jmeno) + ".pem", "-days", "2",
                      "-extfile", ext});
  }

  TCertifikaty() {
    if (!slozka.isValid()) throw std::runtime_error("no temporary folder for the test certificates");
    // The authorities come first, because server() signs with their key and certificate files.
    autorita("ca");
    autorita("cizi-ca");
    server("portal", "ca", "IP:127.0.0.1");
    server("cizi", "cizi-ca", "IP:127.0.0.1");
    server("jinde", "ca", "DNS:jinde.example");
  }
};

TCertifikaty& Certifikaty() {
  // Built on the first call. If the constructor throws, the next call tries again.
  static TCertifikaty c;
  return c;
}

const char* JmenoCertifikatu(TCertifikat c) {
  switch (c) {
    case TCertifikat::CiziAutorita:
      return "cizi";
    case TCertifikat::JinyServer:
      return "jinde";
    // Platny lands here. Zadny does not arrive from TPortal, which asks for a name only when FTls
    // is set.
    default:
      return "portal";
  }
}

}  // namespace

std::string TestovaciCA() {
  return Certifikaty().cesta("ca.pem").toStdString();
}

nlohmann::json DruhySouboru() {
  // The order counts: a kind is sent by its position from zero, so 2 goes out as
  // "BalicekJazykaPluginu".
  return {"Nic", "Jadro", "BalicekJazykaPluginu", "JadroZip", "Plugin", "Formulare", "Napoveda", "Jine"};
}

std::string SouborJazyka(int id) {
  return std::string(PREKLADY_DATA_DIR) + "/PlugVorkan62UniKaprolintLng" + std::to_string(id) + ".zip";
}

TPortal::TPortal(const nlohmann::json& zmeny, TCertifikat certifikat) {
  FTls = certifikat != TCertifikat::Zadny;
  FLog = FSlozka.filePath("log.jsonl").toStdString();
  std::ofstream(FLog).flush();
  nlohmann::json f = {
      {"namespace", kNamespace},
      {"loginName", "PlugVorkan62UniKaprolint"},
      {"password", kHeslo},
      {"fileKind", "BalicekJazykaPluginu"},
      {"languages",
       {{{"ID", 12}, {"SysName", "de"}, {"PubName", "Deutsch"}, {"file", SouborJazyka(12)}},
        {{"ID", 13}, {"SysName", "en"}, {"PubName", "English"}, {"file", SouborJazyka(13)}}}},
      {"log", FLog},
      {"lifetime", 120000},
      {"tls", nullptr},
  };
  if (FTls) {
    const QString c = Certifikaty().cesta(JmenoCertifikatu(certifikat));
    f["tls"] = {{"key", (c + ".key").toStdString()}, {"cert", (c + ".pem").toStdString()}};
  }
  // A patch that is not an object would replace the whole fixture, so it is skipped; a `{}` given
  // as the argument arrives here as null. Within an object, null removes a key and an array
  // replaces the old one whole.
  if (zmeny.is_object()) f.merge_patch(zmeny);
  const std::string soubor = FSlozka.filePath("portal.json").toStdString();
  std::ofstream(soubor) << f.dump();
  // Standard output stays readable for the port line, while node's errors go straight to the
  // test's own error output.
  FNode.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FNode.start(PREKLADY_NODE, {PREKLADY_PORTAL_JS, QString::fromStdString(soubor)});
  if (!FNode.waitForStarted(30000)) throw std::runtime_error("the test portal does not start");
  // One read may bring only part of the line, so this waits until a whole line is there.
  while (!FNode.canReadLine())
    if (!FNode.waitForReadyRead(30000)) throw std::runtime_error("the test portal does not say its port");
  FPort = nlohmann::json::parse(FNode.readLine().toStdString())["port"].get<int>();
}

TPortal::~TPortal() {
  FNode.closeWriteChannel();  // the portal ends when its input closes
  // Ten seconds to end by itself, then it is killed. FNode is declared after FSlozka and so
  // destroyed before it, which leaves the folder in place until the process is dealt with.
  if (!FNode.waitForFinished(10000)) {
    FNode.kill();
    FNode.waitForFinished(10000);
  }
}

std::string TPortal::Endpoint() const {
  return std::string(FTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort);
}

std::string TPortal::Nastaveni(const nlohmann::json& zmeny) const {
  nlohmann::json n = {{"endpoint", Endpoint()},
                      {"namespace", kNamespace},
                      {"fileKinds", DruhySouboru()},
                      {"timeout", 30},
                      {"ca", TestovaciCA()}};
  if (zmeny.is_object()) n.merge_patch(zmeny);
  return n.dump();
}

std::vector<nlohmann::json> TPortal::Pozadavky() const {
  std::vector<nlohmann::json> v;
  std::ifstream in(FLog);
  for (std::string r; std::getline(in, r);)
    if (!r.empty()) v.push_back(nlohmann::json::parse(r));
  return v;
}

std::vector<std::string> TPortal::Operace() const {
  std::vector<std::string> v;
  for (const auto& p : Pozadavky()) v.push_back(p["op"].get<std::string>());
  return v;
}

TNastaveni::TNastaveni(const std::string& hodnota) {
  // Copied, because the setenv below may invalidate the pointer from getenv. A null FPredchozi
  // means the variable was not set, which differs from set but empty.
  if (const char* p = std::getenv(plgPromennaPortalu)) FPredchozi = std::make_unique<std::string>(p);
  setenv(plgPromennaPortalu, hodnota.c_str(), 1);
  // A proxy of the environment must not stand between the tests and their local portal.
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
}

TNastaveni::~TNastaveni() {
  if (FPredchozi)
    setenv(plgPromennaPortalu, FPredchozi->c_str(), 1);
  else
    unsetenv(plgPromennaPortalu);
}

std::vector<std::string> Soubory(const std::string& slozka) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(slozka)) v.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order; sorting lets the tests compare whole lists.
  std::sort(v.begin(), v.end());
  return v;
}

std::string Obsah(const std::string& soubor) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(soubor, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace portal
