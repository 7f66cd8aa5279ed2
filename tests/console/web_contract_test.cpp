// The device-page contract held against the web device's own source: the
// page's methods it calls are the contract's list, and the control keys agree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "console/cp737.h"
#include "console/device/web_contract.h"
#include "console/keys.h"

namespace {

using namespace web_contract;

// Every name called as Module.zkPage.<name>( in `source`.
std::set<std::string> page_methods_called(const std::string& source) {
    const std::string prefix = "Module.zkPage.";
    std::set<std::string> names;
    for (std::size_t at = source.find(prefix); at != std::string::npos; at = source.find(prefix, at + 1)) {
        std::size_t end = at + prefix.size();
        while (end < source.size() && std::isalnum(static_cast<unsigned char>(source[end]))) ++end;
        names.insert(source.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return names;
}

TEST(WebContract, TheDeviceCallsExactlyThePageMethodsOfTheContract) {
    std::ifstream file(ZK_WEB_DEVICE_SOURCE);
    ASSERT_TRUE(file) << ZK_WEB_DEVICE_SOURCE;
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::set<std::string> contract(std::begin(PAGE_METHODS), std::end(PAGE_METHODS));
    EXPECT_EQ(page_methods_called(source), contract);
}

// The page types them as code points, which the device reads through the
// code page: they must come out as the console's keys.
TEST(WebContract, ControlKeysAreTheConsolesKeys) {
    for (const auto& [code, key] : {std::pair{KEY_CODE_ENTER, KEY_ENTER}, std::pair{KEY_CODE_BACKSPACE, KEY_BACKSPACE},
                                    std::pair{KEY_CODE_ESC, KEY_ESC}}) {
        const auto read = cp737::from_unicode(static_cast<char32_t>(code));
        ASSERT_TRUE(read.has_value()) << code;
        EXPECT_EQ(character_key(*read), key) << code;
    }
}

TEST(WebContract, PadHoldsEveryKeyOnceAndOneWayOut) {
    std::set<int> typed;
    int stops = 0;
    for (const PadKey& key : PAD_KEYS) {
        if (key.action == PadAction::TYPE) {
            EXPECT_TRUE(typed.insert(key.key).second) << key.label;
        }
        if (key.action == PadAction::STOP) {
            ++stops;
            // The menu tells the player to press it by this name.
            EXPECT_STREQ(key.label, "Ctrl + Break");
        }
    }
    EXPECT_EQ(stops, 1);
    for (int k : {KEY_CODE_ENTER, KEY_CODE_BACKSPACE, KEY_CODE_ESC, int{'-'}, 0x391, 0x39D}) {
        EXPECT_TRUE(typed.count(k)) << k;
    }
    for (int digit = '0'; digit <= '9'; ++digit) {
        EXPECT_TRUE(typed.count(digit)) << digit;
    }
}

}  // namespace
