// The expected screens' file read: its texts put in at once, a test's values
// when it asks for a screen, and "after" turned into the cursor's column.
#include "expected_screens.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace game_e2e {

namespace {

// Every "{name}" in `line` that `values` holds replaced by its value; any
// other is left for later, or throws when `all` must be filled.
std::string fill(std::string line, const std::map<std::string, std::string>& values, bool all,
                 const std::string& where) {
    std::size_t open = line.find('{');
    while (open != std::string::npos) {
        const std::size_t close = line.find('}', open);
        const auto value =
            close == std::string::npos ? values.end() : values.find(line.substr(open + 1, close - open - 1));
        if (value == values.end()) {
            if (all) throw std::invalid_argument("no value for " + line.substr(open) + " in screen " + where);
            open = line.find('{', open + 1);
            continue;
        }
        line.replace(open, close - open + 1, value->second);
        open = line.find('{', open + value->second.size());
    }
    return line;
}

// The file's screens by name, their lines with the file's own texts put in.
using ScreenLines = std::map<std::string, std::vector<std::string>, std::less<>>;

ScreenLines read_screens() {
    std::ifstream in(ZK_SCREENS_FILE);
    if (!in) throw std::runtime_error("cannot read " + std::string(ZK_SCREENS_FILE));
    ScreenLines screens;
    std::map<std::string, std::string> texts;
    std::vector<std::string>* screen = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.starts_with("define ")) {
            const std::size_t bar = line.find('|');
            texts[line.substr(7, bar - 7)] = line.substr(bar + 1);
        } else if (line[0] == '[') {
            screen = &screens[line.substr(1, line.find(']') - 1)];
        } else if (screen != nullptr) {
            screen->push_back(line);
        }
    }
    // The file's texts now, the test's values when a screen is asked for.
    for (auto& [name, lines] : screens)
        for (std::string& line : lines) line = fill(line, texts, false, name);
    return screens;
}

}  // namespace

int utf8_width(std::string_view text) {
    int width = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return width;
}

ExpectedScreen expected_screen(const std::string& name, const std::map<std::string, std::string>& values) {
    static const ScreenLines screens = read_screens();
    const auto found = screens.find(name);
    if (found == screens.end()) throw std::invalid_argument("no screen " + name + " in " + ZK_SCREENS_FILE);
    ExpectedScreen screen;
    for (const std::string& raw : found->second) {
        const std::string line = fill(raw, values, true, name);
        if (line == "others blank") {
            screen.others_blank = true;
        } else if (line.starts_with("cursor ")) {
            char column[16] = "";
            std::sscanf(line.c_str(), "cursor %d %15s", &screen.cursor_row, column);
            screen.cursor_column = std::string_view(column) == "after" ? 0 : std::atoi(column);
        } else {
            const std::size_t bar = line.find('|');
            std::string text = line.substr(bar + 1);
            text.erase(text.find_last_not_of(' ') + 1);
            screen.rows.emplace_back(std::stoi(line.substr(0, bar)), text);
        }
    }
    // "after": two columns past that row's text.
    for (const auto& [row, text] : screen.rows)
        if (screen.cursor_column == 0 && row == screen.cursor_row) screen.cursor_column = utf8_width(text) + 2;
    if (screen.cursor_row != 0 && screen.cursor_column == 0)
        throw std::invalid_argument("screen " + name + ": the cursor's row names no text");
    return screen;
}

}  // namespace game_e2e
