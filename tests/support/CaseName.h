#pragma once
// Names for the cases of parameterised tests, so test lists show what each case is. The test
// registration keeps values out of the test names (NO_PRETTY_VALUES), so the name is all a
// listing shows.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace mr::test {

// `text` with every character gtest does not allow in a name turned into '_'.
inline std::string caseName(std::string_view text) {
    std::string n;
    for (char ch : text) n += (std::isalnum(static_cast<unsigned char>(ch)) != 0) ? ch : '_';
    return n.empty() ? std::string("unnamed") : n;
}

// `value` as a name part: as streamed, with a minus sign written out.
template <class T>
std::string namePart(const T& value) {
    std::ostringstream out;
    out << value;
    std::string text = out.str();
    if (!text.empty() && text[0] == '-') text = "minus" + text.substr(1);
    return text;
}

// Names each case after its `name` member.
struct ByCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace mr::test
