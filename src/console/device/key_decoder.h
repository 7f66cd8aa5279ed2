// Turns the bytes a terminal sends for the keyboard into the program's keys
// (code page 737 characters or extended keys) and the Ctrl+C / Ctrl+Z events. No I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device/terminal_description.h"
#include "console/keys.h"

enum class InputKind : std::uint8_t { KEY, STOP_REQUEST, SUSPEND };

struct DecodedInput {
    InputKind kind = InputKind::KEY;
    Key key;  // only for KEY
    friend bool operator==(const DecodedInput&, const DecodedInput&) = default;
};

class KeyDecoder {
public:
    // `codeset`: how the terminal encodes the characters typed.
    explicit KeyDecoder(Codeset codeset = Codeset::UTF8) : codeset_(codeset) {}

    // A lone Esc becomes the Esc key once this long has passed with no byte
    // after it, so that a sequence split by a slow link is not broken.
    static constexpr std::int64_t ESC_TIMEOUT_US = 100'000;

    // Decodes `bytes`, read at `now_us`, appending what is complete to `out`.
    // A sequence left incomplete waits for the next feed, however late: the
    // caller decides that no byte followed (see `expire`).
    void feed(std::string_view bytes, std::int64_t now_us, std::vector<DecodedInput>& out);

    // To be called when the input was found empty at `now_us`: a pending Esc
    // whose time is up becomes the Esc key.
    void expire(std::int64_t now_us, std::vector<DecodedInput>& out);

    // When `expire` would act, or nothing if no sequence is pending.
    std::optional<std::int64_t> deadline_us() const;

private:
    // One function per state, as feed_byte dispatches.
    void feed_byte(unsigned char b, std::vector<DecodedInput>& out);
    void ground_byte(unsigned char b, std::vector<DecodedInput>& out);
    void plain_byte(unsigned char b, std::vector<DecodedInput>& out);
    void eight_bit_byte(unsigned char b, std::vector<DecodedInput>& out);
    void utf8_byte(unsigned char b, std::vector<DecodedInput>& out);
    void esc_byte(unsigned char b, std::vector<DecodedInput>& out);
    void linux_f_byte(unsigned char b, std::vector<DecodedInput>& out);
    void sequence_byte(unsigned char b, std::vector<DecodedInput>& out);
    void string_byte(unsigned char b, std::vector<DecodedInput>& out);
    void mouse_byte();

    void c1_control(unsigned char c1);
    void begin_sequence(unsigned char introducer);
    void finish_escape(char final, std::vector<DecodedInput>& out);
    bool ends_string(unsigned char b);

    // STRING: an OSC, DCS, APC, PM or SOS string, swallowed up to its end.
    // X10_MOUSE: the three bytes of an X10 mouse report.
    enum class State : std::uint8_t { GROUND, UTF8, ESC, CSI, SS3, LINUX_F, STRING, X10_MOUSE };
    Codeset codeset_;
    State state_ = State::GROUND;
    // Bytes of the pending escape sequence after ESC (bounded; longer
    // sequences are consumed but only marked as too long).
    std::string sequence_;
    bool too_long_ = false;
    bool string_after_esc_ = false;
    // Inside a string in UTF-8: the lead byte of the character under way and
    // the bytes it still lacks, so that 0x9C within a letter is no ST.
    unsigned char string_lead_ = 0;
    int string_utf8_missing_ = 0;
    int mouse_bytes_left_ = 0;
    char32_t code_point_ = 0;
    int utf8_missing_ = 0;
    int utf8_length_ = 0;
    bool after_cr_ = false;
    std::int64_t last_byte_us_ = 0;
};
