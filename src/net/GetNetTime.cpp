/*
 * Start launches one coroutine that polls an HttpGet until it is done, then splits the body into
 * six integers written straight to the public fields. finished_ is set last on both success and
 * failure, so code that waits for it sees the fields in their final state.
 */
#include "net/GetNetTime.h"

#include <cctype>
#include <memory>
#include <vector>

#include "net/HttpGet.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

// Decimal integer with optional surrounding white space and sign, as the reply's pieces are read.
bool ParseInt(const std::string& piece, std::int32_t& out) {
    std::size_t i = 0;
    std::size_t end = piece.size();
    while (i < end && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(piece[end - 1]))) --end;
    bool negative = false;
    if (i < end && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    // An empty or blank piece, or a sign with no digits, is refused here.
    if (i == end)
        return false;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (piece[i] < '0' || piece[i] > '9')
            return false;
        value = value * 10 + (piece[i] - '0');
        // Testing after each digit keeps value far from 64-bit overflow. 2147483648 itself passes,
        // because with a minus sign it is the smallest 32-bit integer; the check after the sign is
        // applied refuses it when positive.
        if (value > 2147483648LL)
            return false;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

void GetNetTime::Start() {
    StartCoroutine(Fetch());
}

Routine GetNetTime::Fetch() {
    auto request = std::make_shared<HttpGet>(timeURL);
    if (!request->Poll()) {
        // A named awaiter: g++ 12 destroys a temporary awaiter holding a lambda twice when it sits
        // inside the co_await expression.
        WaitUntil finished{[request] { return request->Poll(); }};
        co_await finished;
    }
    if (!request->ok()) {
        Debug::LogError("GetNetTime: the time request to " + timeURL + " failed: " + request->error());
    } else if (!SplitTime(request->body())) {
        Debug::LogError("GetNetTime: the time reply \"" + request->body().substr(0, 64) +
                        "\" is not year-month-day hour:minute:second");
    }
    finished_ = true;
}

bool GetNetTime::SplitTime(const std::string& dateTime) {
    std::string text = dateTime;
    for (char& c : text) {
        // "2024-05-01 08:30:00" becomes "2024|05|01|08|30|00", six pieces. Two separators in a row
        // leave an empty piece between them, which ParseInt rejects.
        if (c == '-' || c == ' ' || c == ':')
            c = '|';
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::int32_t* fields[] = {&year, &mouth, &day, &hour, &min, &sec};
    for (std::size_t i = 0; i < 6; ++i) {
        // Fields stored before the failing piece keep their new values; there is no rollback.
        if (i >= pieces.size() || !ParseInt(pieces[i], *fields[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace canopy
