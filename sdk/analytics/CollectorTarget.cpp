/*
 * Checks a collector's address and table name, splits the address into origin and path, and builds
 * the request target for the INSERT. collectorTarget() returns a value only when both checks pass.
 * insertTarget() checks nothing itself and writes the table name unquoted into the SQL, so it
 * relies on isTableName() having accepted it.
 */
#include "sdk/analytics/CollectorTarget.h"

#include <cctype>

namespace mr::sdk {

namespace {

bool isIdentifier(const std::string& s) {
    if (s.empty() || s.size() > 64 || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

std::string percentEncoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half of the byte first: a space, 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool plainText(const std::string& s) {
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

std::string CollectorTarget::insertTarget() const {
    return path + "?query=" + percentEncoded("INSERT INTO " + table + " FORMAT JSONEachRow");
}

bool isTableName(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos) return isIdentifier(name);
    // Only the first dot splits, so a.b.c fails on the dot left in b.c, and an empty half fails
    // too.
    return isIdentifier(name.substr(0, dot)) && isIdentifier(name.substr(dot + 1));
}

std::optional<CollectorTarget> collectorTarget(const std::string& url, const std::string& table, std::string& error) {
    if (!isTableName(table)) {
        error = "expected a table name of letters, digits and '_' (optionally database.table), got '" + table + "'";
        return std::nullopt;
    }
    // Length of the scheme prefix, and 0 when there is none, which the check below rejects.
    std::size_t start = 0;
    if (url.rfind("http://", 0) == 0) start = 7;
    else if (url.rfind("https://", 0) == 0) start = 8;
    const std::size_t slash = start ? url.find('/', start) : std::string::npos;
    // With start at 7 and no later slash, the host is the rest of the address and the path becomes
    // /.
    const std::string host = start ? url.substr(start, slash == std::string::npos ? std::string::npos : slash - start) : "";
    std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    if (!start || host.empty() || !plainText(url) || path.find_first_of("?#") != std::string::npos ||
        host.find('@') != std::string::npos) {
        error = "expected a ClickHouse HTTP address http(s)://HOST[:PORT][/PATH] without a query, got '" + url + "'";
        return std::nullopt;
    }
    return CollectorTarget{url.substr(0, start) + host, path, table};
}

}  // namespace mr::sdk
