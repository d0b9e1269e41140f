// The database backend for a real server: one ODBC connection (unixODBC; FreeTDS for SQL Server) for the run.
#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Database.h"
#include "OdbcConnectionString.h"
#include "OdbcDiagnostics.h"
#include "Secret.h"

namespace host {

//! The connection could not be made: driver missing, server unreachable, login refused. The text is one
//! plain sentence that names the connection without its password.
class OdbcConnectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OdbcSettings {
  //! How long one batch may run before it is cancelled; 0: no limit.
  std::chrono::seconds statementTimeout{600};
  //! How long the driver may try to reach the server and log in.
  std::chrono::seconds loginTimeout{15};
  //! The login to connect as (--login); replaces the connection's UID.
  std::optional<std::string> login;
  //! Characters (texts) or bytes (binary values) fetched per call for long values.
  std::size_t chunk = 16384;
};

class OdbcDatabase final : public Database {
 public:
  //! Connects with `password` (from ORBENO_DB_PASSWORD or the prompt; none: without one), which is handed to
  //! the driver in a connection string of its own that is wiped at once; the database keeps no copy. Throws
  //! std::invalid_argument for a connection string that cannot be used (one that holds a password itself
  //! among them) and OdbcConnectError when the connection fails.
  static std::unique_ptr<OdbcDatabase> connect(const std::string& connection, OdbcSettings settings,
                                               const Secret* password = nullptr);
  ~OdbcDatabase() override;

  //! Runs the batch, drains every result set and message, and raises the first error after that.
  BatchResult execute(const std::string& sql) override;

  //! The connection string as given, without any password.
  const std::string& connection() const { return connection_; }
  //! SQL_DBMS_NAME: "Microsoft SQL Server" for SQL Server.
  const std::string& dbmsName() const { return dbmsName_; }
  bool isSqlServer() const { return dbmsName_ == "Microsoft SQL Server"; }
  //! The server's product version text ("15.0.2000.5", or the driver's for other systems).
  const std::string& productVersion() const { return productVersion_; }
  //! The host's version number of a SQL Server; nullopt for other systems.
  std::optional<std::int32_t> serverVersion() const { return serverVersion_; }
  //! The login as the server names it (SUSER_SNAME()).
  const std::string& login() const { return login_; }
  //! The current database; it follows USE.
  std::string currentDatabase() const;

  //! The session settings sent to a SQL Server right after connecting.
  static const char* const kSessionSettings;
  //! The query that asks a SQL Server for its version, the login and the current database.
  static const char* const kServerInfo;

 private:
  struct Handles;
  explicit OdbcDatabase(OdbcSettings settings);

  OdbcSettings settings_;
  std::unique_ptr<Handles> h_;
  std::string connection_;
  std::string dbmsName_;
  std::string productVersion_;
  std::optional<std::int32_t> serverVersion_;
  std::string login_;
};

}  // namespace host
