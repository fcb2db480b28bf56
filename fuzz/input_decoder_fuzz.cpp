// Random bytes in random pieces at random times: the decoder must neither crash nor hang, and
// every event it gives must be one the program can take.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/terminal/input_decoder.h"

namespace {

using quillmark::InputDecoder;
using quillmark::InputEvent;
using quillmark::Key;
using quillmark::MouseReport;
using quillmark::PasteEvent;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckEvent(const InputEvent& event) {
  if (const Key* key = std::get_if<Key>(&event)) {
    Check(key->kind != Key::Kind::None);
    // A character 0 would read as the start of an extended key.
    Check(key->kind == Key::Kind::Foreign || key->code != 0);
    Check(key->kind == Key::Kind::Char || key->code < 170);
  } else if (const PasteEvent* paste = std::get_if<PasteEvent>(&event)) {
    // A paste's text is characters a field can type, never a key.
    if (paste->text) {
      for (const char c : *paste->text) Check(static_cast<unsigned char>(c) >= 32);
    }
  } else {
    const MouseReport& mouse = std::get<MouseReport>(event);
    Check(mouse.row >= 0 && mouse.row <= 24);
    Check(mouse.column >= 0 && mouse.column <= 79);
    Check(mouse.buttons >= 0 && mouse.buttons <= 7);
  }
}

void DrainAndCheck(InputDecoder& decoder, std::size_t fedBytes) {
  std::size_t events = 0;
  while (std::optional<InputEvent> event = decoder.Next()) {
    CheckEvent(*event);
    ++events;
  }
  // No byte makes more than one key, except an Esc, and the byte after it, that turn out to
  // stand alone.
  Check(events <= 2 * fedBytes + 2);
}

}  // namespace

// Each piece is one control byte (its length in the low 4 bits, the time step in the high
// 4 bits) followed by that many bytes of terminal input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputDecoder decoder(0.025);
  double now = 0;
  std::size_t position = 0;
  while (position < size) {
    const std::uint8_t control = data[position++];
    const std::size_t length = std::min<std::size_t>(control & 0x0F, size - position);
    now += (control >> 4) * 0.004;  // 0 to 60 ms: either side of the Esc delay
    if (control == 0xFF) {
      // Time passes until the pending bytes settle.
      if (const std::optional<double> deadline = decoder.Deadline()) {
        decoder.Tick(*deadline);
        Check(!decoder.Deadline().has_value());
        now = std::max(now, *deadline);
      }
    } else {
      decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + position), length), now);
      decoder.Tick(now);
      position += length;
    }
    DrainAndCheck(decoder, length);
  }
  // Whatever waits is settled once the delay has passed.
  decoder.Tick(now + 1);
  Check(!decoder.Deadline().has_value());
  DrainAndCheck(decoder, 0);
  return 0;
}
