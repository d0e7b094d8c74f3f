/*
 * Rebuilds a JPEG written by libjpeg in a fixed segment order, with its tables merged. parse walks
 * the marker segments from just after SOI up to and including SOS. It files each whole segment,
 * from 0xFF to the end of its payload, under its marker code, and keeps everything between SOS and
 * the final EOI as entropy-coded data. arrangeSegments first rejects markers outside its set. It
 * then writes SOI, copies the segments that must occur once through single, and joins the DQT and
 * DHT payloads through merged and makeSegment. Every span points into `encoded`, so that buffer
 * must outlive the parse.
 */
#include "tools/make_assets/jpeg_layout.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::assets {
namespace {

using Span = std::span<const std::uint8_t>;

// The map is iterated in marker-code order, but each vector keeps file order, so merged joins
// tables in the order they were met.
struct ParsedJpeg {
  std::map<std::uint8_t, std::vector<Span>> segments;  // whole segments by marker, in file order
  Span entropyCoded;
};

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("unexpected JPEG layout: " + what);
}

ParsedJpeg parse(Span jpeg) {
  const std::size_t size = jpeg.size();
  if (size < 4 || jpeg[0] != 0xFF || jpeg[1] != marker::kSoi) fail("no SOI");
  // The entropy-coded data is taken as everything before these last two bytes, so a file with
  // bytes after its EOI is rejected.
  if (jpeg[size - 2] != 0xFF || jpeg[size - 1] != marker::kEoi) fail("no EOI at the end");
  ParsedJpeg parsed;
  std::size_t at = 2;
  for (;;) {
    // at + 4 keeps the 0xFF, the marker and both length bytes inside the buffer.
    if (at + 4 > size || jpeg[at] != 0xFF) fail("no marker at byte " + std::to_string(at));
    const std::uint8_t code = jpeg[at + 1];
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // The length counts its own two bytes, so values below 2 are invalid. A segment must also end
    // before the final EOI; for example, at 2 with length 16 it covers bytes 2 to 19, and the next
    // marker is read at 20.
    if (length < 2 || at + 2 + length > size - 2)
      fail("segment overruns the file at byte " + std::to_string(at));
    parsed.segments[code].push_back(jpeg.subspan(at, 2 + length));
    at += 2 + length;
    // After SOS comes entropy-coded data rather than segments, so only one scan is parsed and any
    // later markers stay inside entropyCoded.
    if (code == marker::kSos) break;
  }
  parsed.entropyCoded = jpeg.subspan(at, size - 2 - at);
  return parsed;
}

Span single(const ParsedJpeg& parsed, std::uint8_t code) {
  const auto found = parsed.segments.find(code);
  // Both a missing marker and a repeated one fail.
  if (found == parsed.segments.end() || found->second.size() != 1)
    fail("not one segment of marker " + std::to_string(code));
  return found->second.front();
}

Bytes merged(const ParsedJpeg& parsed, std::uint8_t code) {
  const auto found = parsed.segments.find(code);
  if (found == parsed.segments.end()) fail("no segment of marker " + std::to_string(code));
  Bytes payload;
  // subspan(4) drops 0xFF, the marker and the length, keeping only the tables; makeSegment throws
  // std::invalid_argument if the joined tables exceed kMaxSegmentPayload.
  for (const Span segment : found->second) append(payload, segment.subspan(4));
  return makeSegment(code, payload);
}

}  // namespace

Bytes makeSegment(std::uint8_t code, std::span<const std::uint8_t> payload) {
  if (payload.size() > kMaxSegmentPayload) throw std::invalid_argument("segment payload too long");
  Bytes segment;
  segment.reserve(4 + payload.size());
  append(segment, Bytes{0xFF, code});
  // A payload of 65 bytes is written as length 67, the bytes 0x00 0x43.
  appendBigEndian(segment, static_cast<std::uint32_t>(payload.size() + 2), 2);
  append(segment, payload);
  return segment;
}

Bytes arrangeSegments(std::span<const std::uint8_t> encoded, std::span<const std::uint8_t> app13,
                      std::span<const std::uint8_t> app2) {
  const ParsedJpeg parsed = parse(encoded);
  // Checking every marker first means a segment such as a comment fails the call instead of
  // vanishing from the output.
  for (const auto& [code, segments] : parsed.segments) {
    switch (code) {
      case marker::kApp0:
      case marker::kApp14:
      case marker::kDqt:
      case marker::kSof0:
      case marker::kDri:
      case marker::kDht:
      case marker::kSos:
        break;
      default:
        fail("unexpected segment of marker " + std::to_string(code));
    }
  }
  Bytes out{0xFF, marker::kSoi};
  // app13 and app2 are copied as given, unchecked.
  for (const Span part : {single(parsed, marker::kApp0), app13, app2, single(parsed, marker::kApp14)}) {
    append(out, part);
  }
  append(out, merged(parsed, marker::kDqt));
  append(out, single(parsed, marker::kSof0));
  append(out, single(parsed, marker::kDri));
  append(out, merged(parsed, marker::kDht));
  append(out, single(parsed, marker::kSos));
  append(out, parsed.entropyCoded);
  append(out, Bytes{0xFF, marker::kEoi});
  return out;
}

}  // namespace vorn::assets
