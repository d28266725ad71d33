#pragma once
// Names for the cases of parameterised tests, so that a case reads the same in
// --gtest_list_tests, ctest -N and a failure report on every build (the default
// names are indices, and printed values may hold pointers).
//
//   INSTANTIATE_TEST_SUITE_P(Cases, FingerStateMachine, ::testing::Values(...),
//                            testsupport::NameFromField(&StateMachineCase::what));
//   // "a tap: tap before up" -> ".../ATapTapBeforeUp"
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

/// The words of `text` run together, each capitalised; everything but letters
/// and digits dropped ("a drag, then a tap" -> "ADragThenATap").
inline std::string CaseName(const std::string& text) {
    std::string name;
    bool isWordStart = true;
    for (unsigned char c : text) {
        if (!std::isalnum(c)) {
            isWordStart = true;
            continue;
        }
        name += isWordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        isWordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

/// A name generator that reads each case's name from a text member of its parameter.
template <class Case, class Text> auto NameFromField(Text Case::*member) {
    return [member](const ::testing::TestParamInfo<Case>& info) { return CaseName(std::string(info.param.*member)); };
}

} // namespace testsupport
