// Keys written as a test types them: texts (each character a key) and keys
// such as Enter, in order.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/keys.h"

// One part of a key list: the characters of a code page 737 text, or one key.
class KeyListPart {
public:
    KeyListPart(std::string_view cp737_text) : keys_(character_keys(cp737_text)) {}
    KeyListPart(const char* cp737_text) : KeyListPart(std::string_view(cp737_text)) {}
    KeyListPart(Key key) : keys_{key} {}
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

inline std::vector<Key> key_list(std::initializer_list<KeyListPart> parts) {
    std::vector<Key> keys;
    for (const KeyListPart& part : parts) keys.insert(keys.end(), part.keys().begin(), part.keys().end());
    return keys;
}
