// Reads the committed assets back and checks the structure that the program's stored description needs, byte
// for byte, then checks that make_assets writes the same bytes again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Span = std::span<const std::uint8_t>;

// Reads the whole file into memory. A missing or unreadable file leaves the stream failed, so the
// iterators yield nothing and the result is an empty vector, not an exception; the size checks in
// the tests then fail.
Bytes readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// VORN_SOURCE_DIR must be defined by the build. The tests read the committed assets from the
// source tree's assets folder.
const std::filesystem::path kAssets = std::filesystem::path(VORN_SOURCE_DIR) / "assets";

// A function-local static, so the file is read once, on first use, and every test then shares the
// same bytes. Spans parsed from it stay valid for the whole run.
const Bytes& backgroundJpeg() {
  static const Bytes bytes = readFile(kAssets / "background.jpg");
  return bytes;
}

const Bytes& windowIcon() {
  static const Bytes bytes = readFile(kAssets / "vorn.ico");
  return bytes;
}

// Folds `width` bytes, most significant first. For example, bytes 0x03 0x00 with width 2 give
// 0x0300 = 768. No bounds check is made, so the caller must keep at + width within the span. A
// width above 4 overflows `unsigned`.
unsigned bigEndian(Span bytes, std::size_t at, std::size_t width) {
  unsigned value = 0;
  for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
  return value;
}

// Walks from the last byte back, so the last byte ends up most significant. For example, 0x26 0x00
// with width 2 reads as 0x0026 = 38.
unsigned littleEndian(Span bytes, std::size_t at, std::size_t width) {
  unsigned value = 0;
  for (std::size_t i = width; i > 0; --i) value = value << 8 | bytes[at + i - 1];
  return value;
}

// A view over the same bytes, not a copy; it is only valid while those bytes live.
std::string_view text(Span bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// ---- JPEG structure

struct Segment {
  std::uint8_t marker;
  Span payload;  // after the length field
};

struct JpegFile {
  // The SOI segment is included, with an empty payload.
  std::vector<Segment> segments;  // SOI to SOS
  Span entropyCoded;
  // Stays 0 when the marker that ends the data is not EOI, or when no ending marker is found.
  std::size_t end = 0;  // just past the EOI marker
};

// Splits a JPEG into its segments up to SOS, the entropy-coded data after it (with any fill bytes) and the
// EOI marker that ends the data: the first marker that is neither a stuffed 0xFF nor a restart marker.
JpegFile parseJpeg(Span jpeg) {
  JpegFile file;
  // Input shorter than 4 bytes, or not starting with FF D8, returns a file with no segments and
  // `end` 0.
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return file;
  // SOI has no length field, so it is recorded by hand and the walk starts at offset 2.
  file.segments.push_back({0xD8, {}});
  std::size_t at = 2;
  // Each segment is 0xFF, a marker byte, then a two-byte length. The walk stops at the first byte
  // that is not 0xFF.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const std::uint8_t marker = jpeg[at + 1];
    // The length counts its own two bytes, so the payload is length - 2 bytes. For example, a
    // length of 16 gives the 14-byte JFIF payload checked below.
    const std::size_t length = bigEndian(jpeg, at + 2, 2);
    // A segment running past the end returns what was parsed so far, with empty `entropyCoded` and
    // `end` 0.
    if (at + 2 + length > jpeg.size()) return file;
    file.segments.push_back({marker, jpeg.subspan(at + 4, length - 2)});
    at += 2 + length;
    // The compressed data after SOS has no length field, so the segment walk ends here and the
    // byte scan below takes over.
    if (marker == 0xDA) break;
  }
  std::size_t data = at;
  while (data + 1 < jpeg.size()) {
    if (jpeg[data] != 0xFF) {
      ++data;
    } else if (jpeg[data + 1] == 0x00 || (jpeg[data + 1] & 0xF8) == 0xD0) {
      data += 2;
    } else if (jpeg[data + 1] == 0xFF) {
      ++data;  // a fill byte before the marker
    } else {
      // Any other marker ends the data, and `data` is left on its 0xFF.
      break;
    }
  }
  // Stuffed bytes, restart markers and fill bytes are all included. For FF FF D9, the first FF is
  // a fill byte and belongs to the data.
  file.entropyCoded = jpeg.subspan(at, data - at);
  // `end` is set only when the ending marker is EOI (0xD9). The test against the file size then
  // proves nothing trails it.
  if (data + 1 < jpeg.size() && jpeg[data + 1] == 0xD9) file.end = data + 2;
  return file;
}

const JpegFile& background() {
  static const JpegFile file = parseJpeg(backgroundJpeg());
  return file;
}

// Returns the first segment with that marker. If none exists, it records a non-fatal failure and
// returns an empty span, which the caller's size ASSERT then stops on.
Span payloadOf(const JpegFile& file, std::uint8_t marker) {
  for (const Segment& segment : file.segments) {
    if (segment.marker == marker) return segment.payload;
  }
  ADD_FAILURE() << "no segment with marker " << std::hex << int{marker};
  return {};
}

struct EditorResource {
  unsigned id;
  Span data;
};

struct EditorBlock {
  std::string_view identifier;
  std::vector<EditorResource> resources;
  // True only when the resource walk consumed the payload exactly, with no trailing or truncated
  // bytes.
  bool endsAtSegmentEnd = false;
};

EditorBlock parseEditorBlock(Span block) {
  EditorBlock parsed;
  // The identifier runs up to and including the first NUL. Without a NUL, the block gets no
  // identifier and no resources.
  const std::size_t identifierEnd = text(block).find('\0');
  if (identifierEnd == std::string_view::npos) return parsed;
  parsed.identifier = text(block.first(identifierEnd + 1));
  std::size_t at = identifierEnd + 1;
  // Each entry is a 10-byte header: the tag "VRES", a two-byte id and a four-byte size, followed
  // by the data. The walk stops at the first position without the tag.
  while (at + 10 <= block.size() && text(block.subspan(at, 4)) == "VRES") {
    const std::size_t size = bigEndian(block, at + 6, 4);
    // A truncated entry returns early, leaving `endsAtSegmentEnd` false.
    if (at + 10 + size > block.size()) return parsed;
    parsed.resources.push_back({bigEndian(block, at + 4, 2), block.subspan(at + 10, size)});
    // Data is padded to an even length. For example, a 5-byte entry advances 10 + 5 + 1 = 16
    // bytes.
    at += 10 + size + size % 2;
  }
  parsed.endsAtSegmentEnd = at == block.size();
  return parsed;
}

const EditorBlock& editorBlock() {
  // The editor's block is the payload of the 0xED segment of the background picture.
  static const EditorBlock block = parseEditorBlock(payloadOf(background(), 0xED));
  return block;
}

// Returns the first resource with this id. If the id is missing, it records a failure and returns
// an empty span.
Span resource(unsigned id) {
  for (const EditorResource& r : editorBlock().resources) {
    if (r.id == id) return r.data;
  }
  ADD_FAILURE() << "no editor resource " << std::hex << id;
  return {};
}

// ---- Decoding with libjpeg

struct Decoded {
  // Set only when decoding reached jpeg_finish_decompress. Otherwise `error` holds libjpeg's
  // formatted message.
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  int components = 0;
  J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
  // The warnings libjpeg counted during the decode. Tests expect 0 for a clean file.
  long warnings = 0;
  // Row-major, top row first, three bytes (R, G, B) per pixel.
  std::vector<std::uint8_t> rgb;
};

struct ErrorManager {
  // Must be the first member, so that the pointer libjpeg hands back as info->err can be cast to
  // the whole ErrorManager in onError.
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void onError(j_common_ptr info) {
  // Replaces libjpeg's default error_exit, which would end the process. It jumps back to the
  // setjmp in decodeInto instead.
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Silences libjpeg's messages. Warnings are still counted in num_warnings.
void onMessage(j_common_ptr) {}

// libjpeg leaves by longjmp on an error, so nothing here needs a destructor; `out` belongs to the caller.
void decodeInto(Span jpeg, Decoded& out) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.output_message = onMessage;
  // setjmp returns 0 on the first pass and non-zero after onError's longjmp. In the second case
  // the message is formatted, the decompressor destroyed, and `ok` stays false.
  if (setjmp(errors.escape)) {
    char message[JMSG_LENGTH_MAX];
    errors.base.format_message(reinterpret_cast<j_common_ptr>(&info), message);
    out.error = message;
    jpeg_destroy_decompress(&info);
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  // The header is read before the colour space is overridden, so `components` and `colorSpace`
  // record what the file itself declares.
  jpeg_read_header(&info, TRUE);
  out.components = info.num_components;
  out.colorSpace = info.jpeg_color_space;
  // libjpeg converts to RGB whatever the file's colour space, so the pixel tests can read plain
  // RGB.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  // Sized only after jpeg_start_decompress, because the output dimensions are known from that
  // point on.
  out.rgb.resize(static_cast<std::size_t>(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    // One scanline per call. output_scanline advances after each read, so it both picks the row
    // and ends the loop.
    JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // Read before the decompressor is destroyed.
  out.warnings = errors.base.num_warnings;
  jpeg_destroy_decompress(&info);
  out.ok = true;
}

Decoded decode(Span jpeg) {
  Decoded decoded;
  decodeInto(jpeg, decoded);
  return decoded;
}

// ---- The background picture

TEST(BackgroundJpegTest, SegmentsComeInOrderWithTheirLengthsAndNothingAfterEoi) {
  struct Expected {
    std::uint8_t marker;
    std::size_t payload;  // bytes after the length field; 0: none (SOI) or free (the editor's block)
  };
  // The exact segment order, from SOI to SOS. A payload of 0 leaves that length unchecked.
  const std::vector<Expected> kExpected{{0xD8, 0},   {0xE0, 14}, {0xED, 0}, {0xE2, 3158}, {0xEE, 12},
                                        {0xDB, 130}, {0xC0, 15}, {0xDD, 2}, {0xC4, 416},  {0xDA, 10}};
  const JpegFile& file = background();
  ASSERT_EQ(file.segments.size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file.segments[i].marker, kExpected[i].marker);
    if (kExpected[i].payload != 0) {
      EXPECT_EQ(file.segments[i].payload.size(), kExpected[i].payload);
    }
  }
  // Pins the total size, and the next check puts EOI exactly at the end of the file.
  EXPECT_EQ(backgroundJpeg().size(), 1'340'693u);
  EXPECT_EQ(file.end, backgroundJpeg().size());
}

TEST(BackgroundJpegTest, JfifHeaderIsVersion102At72DotsPerInchWithoutThumbnail) {
  const Span jfif = payloadOf(background(), 0xE0);
  // 5 identifier bytes, 2 version bytes, 1 unit byte, 2 × 2 density bytes and 2 thumbnail size
  // bytes make 14.
  ASSERT_EQ(jfif.size(), 14u);
  EXPECT_EQ(text(jfif.first(5)), std::string_view("JFIF\0", 5));
  EXPECT_EQ(jfif[5], 1);  // version 1.02
  EXPECT_EQ(jfif[6], 2);
  EXPECT_EQ(jfif[7], 1);  // dots per inch
  EXPECT_EQ(bigEndian(jfif, 8, 2), 72u);
  EXPECT_EQ(bigEndian(jfif, 10, 2), 72u);
  EXPECT_EQ(jfif[12], 0);  // no thumbnail
  EXPECT_EQ(jfif[13], 0);
}

TEST(BackgroundJpegTest, AdobeMarkerSaysYCbCr) {
  const Span adobe = payloadOf(background(), 0xEE);
  // 5 identifier bytes, three two-byte fields and the one-byte transform flag at offset 11 make
  // 12.
  ASSERT_EQ(adobe.size(), 12u);
  EXPECT_EQ(text(adobe.first(5)), "Adobe");
  EXPECT_EQ(adobe[11], 1);  // transform flag
}

TEST(BackgroundJpegTest, FrameIsBaseline1024x768WithThreeUnsubsampledComponents) {
  const Span frame = payloadOf(background(), 0xC0);
  // Precision, height, width and component count (6 bytes), plus 3 bytes per component, make 6 + 9
  // = 15.
  ASSERT_EQ(frame.size(), 15u);
  EXPECT_EQ(frame[0], 8);
  EXPECT_EQ(bigEndian(frame, 1, 2), 768u);
  EXPECT_EQ(bigEndian(frame, 3, 2), 1024u);
  ASSERT_EQ(frame[5], 3);
  const std::array<std::array<int, 3>, 3> kComponents{
      {{1, 0x11, 0}, {2, 0x11, 1}, {3, 0x11, 1}}};  // id, sampling, table
  for (std::size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    for (std::size_t field = 0; field < 3; ++field)
      EXPECT_EQ(frame[6 + 3 * c + field], kComponents[c][field]);
  }
}

TEST(BackgroundJpegTest, QuantisationTablesHoldOnly1To3) {
  const Span dqt = payloadOf(background(), 0xDB);
  // Each table is 65 bytes: one byte with precision in the high nibble and table number in the
  // low, then 64 entries.
  ASSERT_EQ(dqt.size(), 2u * 65);
  for (std::size_t table = 0; table < 2; ++table) {
    SCOPED_TRACE(table);
    const Span entries = dqt.subspan(table * 65, 65);
    EXPECT_EQ(entries[0], table);  // 8-bit precision, table number
    EXPECT_TRUE(
        std::all_of(entries.begin() + 1, entries.end(), [](std::uint8_t q) { return q >= 1 && q <= 3; }));
  }
}

TEST(BackgroundJpegTest, HuffmanTablesCodeEverySymbolAndAreFittedToThePicture) {
  std::vector<std::uint8_t> dcAlphabet;
  // DC symbols are the sizes 0 to 11, which is 12 symbols. AC symbols are 0x00, 0xF0 and the 16 ×
  // 10 run/size pairs, which is 162 symbols.
  for (std::uint8_t size = 0; size <= 11; ++size) dcAlphabet.push_back(size);
  std::vector<std::uint8_t> acAlphabet{0x00, 0xF0};
  for (int run = 0; run < 16; ++run) {
    for (int size = 1; size <= 10; ++size) acAlphabet.push_back(static_cast<std::uint8_t>(run << 4 | size));
  }
  // Sorted, so that it compares equal to each table's sorted symbols whatever order the table
  // lists them in.
  std::sort(acAlphabet.begin(), acAlphabet.end());
  struct Table {
    int classAndId;
    const std::vector<std::uint8_t>* alphabet;
    std::array<std::uint8_t, 16> exampleCounts;  // the code lengths of the JPEG standard's example table
  };
  const std::vector<Table> kTables{
      {0x00, &dcAlphabet, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {0x10, &acAlphabet, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D}},
      {0x01, &dcAlphabet, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
      {0x11, &acAlphabet, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}},
  };
  const Span dht = payloadOf(background(), 0xC4);
  std::set<int> seen;
  std::size_t at = 0;
  while (at < dht.size()) {
    const int classAndId = dht[at];
    const auto table = std::find_if(kTables.begin(), kTables.end(),
                                    [&](const Table& t) { return t.classAndId == classAndId; });
    ASSERT_NE(table, kTables.end()) << "table " << classAndId;
    SCOPED_TRACE(classAndId);
    // Each class-and-id byte may occur only once in the DHT payload.
    EXPECT_TRUE(seen.insert(classAndId).second);
    const Span counts = dht.subspan(at + 1, 16);
    std::size_t symbolCount = 0;
    // Sum of count / 2^length. For the example DC counts it is 1/4 + 5/8 + 1/16 + … + 1/512 =
    // 0.998046875. A sum of 1 would use up every code, including the all-ones code.
    double kraft = 0.0;  // below 1 when the code of all 1 bits stays unused
    for (std::size_t length = 1; length <= 16; ++length) {
      symbolCount += counts[length - 1];
      kraft += counts[length - 1] / static_cast<double>(1u << length);
    }
    // The symbols follow the 16 counts. This keeps them inside the payload before they are copied.
    ASSERT_LE(at + 17 + symbolCount, dht.size());
    std::vector<std::uint8_t> symbols(dht.begin() + static_cast<std::ptrdiff_t>(at + 17),
                                      dht.begin() + static_cast<std::ptrdiff_t>(at + 17 + symbolCount));
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, *table->alphabet);
    EXPECT_LT(kraft, 1.0);
    // Counts equal to the example table would mean the code lengths were not fitted to this
    // picture's statistics.
    EXPECT_FALSE(std::equal(counts.begin(), counts.end(), table->exampleCounts.begin()));
    at += 17 + symbolCount;
  }
  EXPECT_EQ(seen.size(), kTables.size());
}

TEST(BackgroundJpegTest, ScanIsOneInterleavedScanOfAllComponents) {
  const Span scan = payloadOf(background(), 0xDA);
  // Three components, each with an id and a DC/AC table byte, then spectral range 0 to 63 and
  // approximation 0. That is one baseline scan.
  const std::vector<std::uint8_t> kExpected{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
  EXPECT_EQ(Bytes(scan.begin(), scan.end()), kExpected);
}

TEST(BackgroundJpegTest, RestartMarkersCloseEveryRowOfBlocks) {
  const Span dri = payloadOf(background(), 0xDD);
  ASSERT_EQ(dri.size(), 2u);
  // With unsubsampled 8×8 blocks, a 1024-pixel row holds 1024 / 8 = 128 blocks, so a restart
  // interval of 128 ends each row of blocks.
  EXPECT_EQ(bigEndian(dri, 0, 2), 128u);
  const Span data = background().entropyCoded;
  std::vector<int> restarts;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] != 0xFF) continue;
    // Any non-zero byte after 0xFF is taken as a restart marker. The ++i below skips that byte, so
    // a stuffed 0x00 is never read as a new 0xFF.
    if (data[i + 1] != 0x00) restarts.push_back(data[i + 1] - 0xD0);
    ++i;
  }
  // 768 / 8 = 96 rows of blocks need 95 markers between them, none after the last row. The markers
  // cycle through D0 to D7.
  ASSERT_EQ(restarts.size(), 95u);
  for (std::size_t n = 0; n < restarts.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(restarts[n], static_cast<int>(n % 8));
  }
}

TEST(BackgroundJpegTest, ColourProfileIsSrgbVersion21) {
  const Span segment = payloadOf(background(), 0xE2);
  ASSERT_GT(segment.size(), 14u);
  // A 12-byte identifier, then a chunk number and a chunk count. The profile starts at offset 14,
  // so 3158 - 14 = 3144 bytes.
  EXPECT_EQ(text(segment.first(12)), std::string_view("ICC_PROFILE\0", 12));
  EXPECT_EQ(segment[12], 1);  // chunk 1 of 1
  EXPECT_EQ(segment[13], 1);
  const Span icc = segment.subspan(14);
  EXPECT_EQ(icc.size(), 3144u);
  // An ICC profile's header opens with its own size, which must match the bytes carried.
  EXPECT_EQ(bigEndian(icc, 0, 4), 3144u);

  cmsHPROFILE profile = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
  ASSERT_NE(profile, nullptr);
  // lcms encodes the version with the major number in the top byte and the minor in the next
  // nibble, so 2.1 reads as 0x02100000.
  EXPECT_EQ(cmsGetEncodedICCversion(profile), 0x02100000u);
  EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigDisplayClass);
  EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);
  EXPECT_EQ(cmsGetPCS(profile), cmsSigXYZData);
  std::array<char, 64> description{};
  cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description.data(), description.size());
  EXPECT_STREQ(description.data(), "sRGB IEC61966-2.1");
  // Mid-grey decodes to the sRGB curve's 0.2140 in every channel.
  for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
    SCOPED_TRACE(tag);
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(cmsEvalToneCurveFloat(curve, 0.5f), 0.2140f, 0.0005f);
  }
  // Closed only when every ASSERT above passed.
  cmsCloseProfile(profile);
}

TEST(BackgroundJpegTest, EditorBlockHoldsElevenResourcesWithResolutionAndThumbnail) {
  const EditorBlock& block = editorBlock();
  // The identifier keeps its NUL, so the comparison is 9 bytes long.
  EXPECT_EQ(block.identifier, std::string_view("VornEdit\0", 9));
  EXPECT_EQ(block.resources.size(), 11u);
  EXPECT_TRUE(block.endsAtSegmentEnd);

  const Span resolution = resource(0x0001);
  ASSERT_EQ(resolution.size(), 12u);
  // Two 6-byte groups, each a 16.16 fixed-point resolution followed by a two-byte unit.
  for (const std::size_t at : {0u, 6u}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(bigEndian(resolution, at, 4), 72u << 16);  // 16.16 fixed point
    EXPECT_EQ(bigEndian(resolution, at + 4, 2), 1u);     // per inch
  }
}

TEST(BackgroundJpegTest, ThumbnailIsABaseline112x84JpegOf5382Bytes) {
  const Span entry = resource(0x0002);
  // A 10-byte header (format, width, height, four-byte size) comes before the thumbnail's own JPEG
  // bytes.
  ASSERT_GT(entry.size(), 10u);
  EXPECT_EQ(bigEndian(entry, 0, 2), 1u);  // JPEG
  EXPECT_EQ(bigEndian(entry, 2, 2), 112u);
  EXPECT_EQ(bigEndian(entry, 4, 2), 84u);
  const Span thumbnail = entry.subspan(10);
  EXPECT_EQ(bigEndian(entry, 6, 4), thumbnail.size());
  EXPECT_EQ(thumbnail.size(), 5382u);

  const JpegFile parsed = parseJpeg(thumbnail);
  EXPECT_TRUE(std::any_of(parsed.segments.begin(), parsed.segments.end(),
                          [](const Segment& s) { return s.marker == 0xC0; }));
  // The thumbnail's EOI must end its data exactly.
  EXPECT_EQ(parsed.end, thumbnail.size());
  const Decoded decoded = decode(thumbnail);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, 112);
  EXPECT_EQ(decoded.height, 84);
  EXPECT_EQ(decoded.warnings, 0);
}

TEST(BackgroundJpegTest, DecodesCleanlyTo1024x768YCbCr) {
  const Decoded decoded = decode(backgroundJpeg());
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, 1024);
  EXPECT_EQ(decoded.height, 768);
  EXPECT_EQ(decoded.components, 3);
  EXPECT_EQ(decoded.colorSpace, JCS_YCbCr);
  EXPECT_EQ(decoded.warnings, 0);
}

// The drawing run takes every colour it draws from this corner, so the corner has to be colourful: strongly
// saturated on the whole, and spread over the hues.
TEST(BackgroundJpegTest, SampledCornerIsSaturatedAndVaried) {
  const Decoded decoded = decode(backgroundJpeg());
  ASSERT_TRUE(decoded.ok) << decoded.error;
  double saturation = 0.0;
  int pixels = 0;
  std::set<int> hueSectors;  // which sixths of the colour wheel occur
  // x from 910 to 1016 and y from 631 to 684 give a 107 × 54 area, 5778 pixels in all.
  for (int y = 631; y <= 684; ++y) {
    for (int x = 910; x <= 1016; ++x) {
      const std::uint8_t* rgb =
          decoded.rgb.data() + (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 3;
      const int high = std::max({rgb[0], rgb[1], rgb[2]});
      const int low = std::min({rgb[0], rgb[1], rgb[2]});
      // (max - min) / max per pixel. Black pixels add 0 but still count toward the average.
      if (high > 0) saturation += static_cast<double>(high - low) / high;
      ++pixels;
      // Pixels whose channels spread by less than 64 count toward saturation but not toward hues.
      if (high - low < 64) continue;
      // The sector follows from the largest channel and the order of the other two. For example,
      // (200, 100, 50) has red highest and green ≥ blue, so it falls in sector 0.
      const int hue = high == rgb[0]   ? (rgb[1] >= rgb[2] ? 0 : 5)
                      : high == rgb[1] ? (rgb[2] >= rgb[0] ? 2 : 1)
                                       : (rgb[0] >= rgb[1] ? 4 : 3);
      hueSectors.insert(hue);
    }
  }
  EXPECT_GT(saturation / pixels, 0.6);
  EXPECT_EQ(hueSectors.size(), 6u);
}

// ---- The window icon

TEST(WindowIconTest, HeaderAndDirectoryPlaceTwo16ColourImages) {
  const Span icon = windowIcon();
  // 6 header bytes, 2 × 16 directory bytes and images of 744 and 296 bytes make 1078. The images
  // start at 38 and 782.
  ASSERT_EQ(icon.size(), 1078u);
  // Reserved 0, type 1 (icon), then two images.
  EXPECT_EQ(littleEndian(icon, 0, 2), 0u);
  EXPECT_EQ(littleEndian(icon, 2, 2), 1u);
  EXPECT_EQ(littleEndian(icon, 4, 2), 2u);
  struct Entry {
    unsigned side, bytes, start;
  };
  const std::array<Entry, 2> kEntries{{{32, 744, 38}, {16, 296, 782}}};
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    SCOPED_TRACE(i);
    // Width, height, colour count 16, reserved 0, planes and bit count (both 0 here), the image's
    // byte size and its offset.
    const Span entry = icon.subspan(6 + 16 * i, 16);
    const std::vector<unsigned> fields{entry[0],
                                       entry[1],
                                       entry[2],
                                       entry[3],
                                       littleEndian(entry, 4, 2),
                                       littleEndian(entry, 6, 2),
                                       littleEndian(entry, 8, 4),
                                       littleEndian(entry, 12, 4)};
    const std::vector<unsigned> expected{kEntries[i].side,  kEntries[i].side, 16, 0, 0, 0,
                                         kEntries[i].bytes, kEntries[i].start};
    EXPECT_EQ(fields, expected);
  }
}

TEST(WindowIconTest, ImagesAre4BitBitmapsWithTheStandardPaletteAndATransparentBackground) {
  const std::array<std::uint32_t, 16> kPalette{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};  // 0xRRGGBB
  struct Image {
    unsigned side, start, bytes, colourRowBytes, maskRowBytes;
  };
  // A 32-pixel row takes 16 bytes at 4 bits per pixel. Mask rows are padded to 4 bytes, so 104 +
  // 16 × 32 + 4 × 32 = 744, and 104 + 8 × 16 + 4 × 16 = 296.
  const std::array<Image, 2> kImages{{{32, 38, 744, 16, 4}, {16, 782, 296, 8, 4}}};
  const Span icon = windowIcon();
  for (const Image& image : kImages) {
    SCOPED_TRACE(image.side);
    const Span bitmap = icon.subspan(image.start);
    const std::vector<unsigned> header{littleEndian(bitmap, 0, 4),  littleEndian(bitmap, 4, 4),
                                       littleEndian(bitmap, 8, 4),  littleEndian(bitmap, 12, 2),
                                       littleEndian(bitmap, 14, 2), littleEndian(bitmap, 16, 4)};
    // Header size 40 and the image's width. The height is doubled because the colour rows and mask
    // rows are stacked. Then 1 plane, 4 bits per pixel and no compression.
    EXPECT_EQ(header, (std::vector<unsigned>{40, image.side, 2 * image.side, 1, 4, 0}));
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(littleEndian(bitmap, 40 + 4 * i, 4), kPalette[i]);  // B, G, R, 0
    }
    // After the 40-byte header and 16 four-byte palette entries.
    const std::size_t colours = 40 + 64;
    const std::size_t mask = colours + image.colourRowBytes * image.side;
    EXPECT_EQ(mask + image.maskRowBytes * image.side, image.bytes);
    // Rows are bottom-up; the mask's first bit of a row is its leftmost pixel.
    const auto transparent = [&](unsigned x, unsigned y) {
      // A mask bit of 1 makes that pixel transparent.
      return (bitmap[mask + (image.side - 1 - y) * image.maskRowBytes + x / 8] >> (7 - x % 8) & 1) != 0;
    };
    const auto colour = [&](unsigned x, unsigned y) {
      // Two pixels per byte, the left pixel in the high nibble.
      const std::uint8_t pair = bitmap[colours + (image.side - 1 - y) * image.colourRowBytes + x / 2];
      return x % 2 == 0 ? pair >> 4 : pair & 0xF;
    };
    const unsigned last = image.side - 1;
    const unsigned middle = image.side / 2;
    // The four corners and the centre must all be transparent with colour index 0.
    for (const auto& [x, y] : std::vector<std::pair<unsigned, unsigned>>{
             {0, 0}, {last, 0}, {0, last}, {last, last}, {middle, middle}}) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      EXPECT_TRUE(transparent(x, y));
      EXPECT_EQ(colour(x, y), 0);
    }
    std::set<int> opaqueColours;
    for (unsigned y = 0; y < image.side; ++y) {
      for (unsigned x = 0; x < image.side; ++x) {
        if (!transparent(x, y)) opaqueColours.insert(colour(x, y));
      }
    }
    // Only two palette indexes may appear among the opaque pixels.
    EXPECT_EQ(opaqueColours.size(), 2u);
  }
}

// ---- Regeneration

TEST(MakeAssetsTest, WritesTheCommittedBytesAgain) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("vorn_assets_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // VORN_MAKE_ASSETS must name the tool at build time. Both paths are quoted so that spaces
  // survive the shell.
  const std::string command = std::string("\"") + VORN_MAKE_ASSETS + "\" \"" + folder.string() + "\"";
  // A non-zero exit fails the test and prints the command that was run.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"background.jpg", "vorn.ico"}) {
    SCOPED_TRACE(name);
    // A missing output file reads as empty, so it fails this comparison rather than throwing.
    EXPECT_TRUE(readFile(folder / name) == readFile(kAssets / name));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
