#include "server/store/Store.hpp"

#include <exception>
#include <regex>

#include "server/store/PostgresStore.hpp"
#include "server/store/SqliteStore.hpp"

namespace server {
namespace {

// A fault's text on one line: libpq writes its reasons over several.
std::string OneLine(std::string text) {
    text = std::regex_replace(text, std::regex("\\s*\n\\s*"), " ");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

bool Store::IsPostgresUrl(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string Store::Describe(const std::string& location) {
    if (!IsPostgresUrl(location)) return location;
    // scheme://user:password@host... keeps the user and hides the password.
    static const std::regex password("^(postgres(?:ql)?://[^:@/]*):[^@/]*@");
    return std::regex_replace(location, password, "$1:***@");
}

std::unique_ptr<Store> Store::Open(const std::string& location, std::string* error,
                                   int connections) {
    try {
        if (IsPostgresUrl(location)) return OpenPostgresStore(location, connections);
        return OpenSqliteStore(location);
    } catch (const std::exception& e) {
        if (error) *error = OneLine(e.what());
        return nullptr;
    }
}

}  // namespace server
