#pragma once

#include <cstdlib>
#include <optional>
#include <pqxx/pqxx>
#include <random>
#include <string>

namespace mtserver {

/// The throwaway PostgreSQL and Redis that tools/test-services.sh starts for a test run,
/// found through MERGETIDE_TEST_POSTGRES and MERGETIDE_TEST_REDIS; nothing when absent.
class TestServices {
 public:
  /// The postgresql:// URL of the test database, if the run has one.
  static std::optional<std::string> Postgres() { return Variable("MERGETIDE_TEST_POSTGRES"); }
  /// The redis:// URL of the test Redis, if the run has one.
  static std::optional<std::string> Redis() { return Variable("MERGETIDE_TEST_REDIS"); }
  /// Why a test needing a service is skipped.
  static std::string Missing(const char* variable) {
    return std::string(variable) + " is not set: run the tests through tools/test-services.sh (tools/test.sh does)";
  }
  /// A name no other test of this run uses: tests run in parallel against one database.
  static std::string UniqueName(const std::string& stem) {
    std::random_device seed;
    return stem + std::to_string(seed()) + "_" + std::to_string(seed());
  }

 private:
  static std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  }
};

/// A schema of its own in the test database for one test, dropped with everything in it at
/// the end; Url() connects with it first on the search path, so a store sees only its tables.
class PostgresScratch {
 public:
  explicit PostgresScratch(std::string baseUrl) : baseUrl(std::move(baseUrl)), schema(TestServices::UniqueName("t")) {
    pqxx::connection admin(this->baseUrl);
    pqxx::nontransaction work(admin);
    work.exec("CREATE SCHEMA " + work.quote_name(schema));
  }
  ~PostgresScratch() {
    try {
      pqxx::connection admin(baseUrl);
      pqxx::nontransaction work(admin);
      work.exec("DROP SCHEMA " + work.quote_name(schema) + " CASCADE");
    } catch (const std::exception&) {
      // The cluster goes away at the end of the run anyway.
    }
  }
  PostgresScratch(const PostgresScratch&) = delete;
  PostgresScratch& operator=(const PostgresScratch&) = delete;

  /// The URL of the test database with this schema alone on the search path.
  std::string Url() const {
    return baseUrl + (baseUrl.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema +
           "&application_name=" + schema;
  }
  /// The schema's name, which is also the application name of every connection to Url().
  const std::string& Name() const { return schema; }
  /// Runs `sql` in this schema, for a test to look at or damage the tables underneath.
  pqxx::result Exec(const std::string& sql) {
    pqxx::connection connection(Url());
    pqxx::nontransaction work(connection);
    return work.exec(sql);
  }

 private:
  std::string baseUrl;
  std::string schema;
};

}  // namespace mtserver
