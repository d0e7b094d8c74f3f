#include "tools/make_assets/icc_profile.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::assets {
namespace {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("lcms2 cannot ") + what);
}

void writeText(cmsHPROFILE profile, cmsTagSignature tag, const char* text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  const bool ok = mlu != nullptr && cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
  cmsMLUfree(mlu);
  check(ok, "write a text tag");
}

// The sRGB decoding curve (IEC 61966-2.1) sampled at `entries` evenly spaced points.
void writeToneCurves(cmsHPROFILE profile, cmsUInt32Number entries) {
  std::vector<cmsUInt16Number> table(entries);
  for (cmsUInt32Number i = 0; i < entries; ++i) {
    const double encoded = static_cast<double>(i) / (entries - 1);
    const double linear = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    table[i] = static_cast<cmsUInt16Number>(std::lround(linear * 65535.0));
  }
  cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, entries, table.data());
  const bool ok = curve != nullptr && cmsWriteTag(profile, cmsSigRedTRCTag, curve) &&
                  cmsLinkTag(profile, cmsSigGreenTRCTag, cmsSigRedTRCTag) &&
                  cmsLinkTag(profile, cmsSigBlueTRCTag, cmsSigRedTRCTag);
  cmsFreeToneCurve(curve);
  check(ok, "write the tone curves");
}

Bytes serialise(cmsUInt32Number curveEntries) {
  const Profile profile{cmsCreate_sRGBProfile()};
  check(profile != nullptr, "create the sRGB profile");
  cmsSetProfileVersion(profile.get(), 2.1);
  writeText(profile.get(), cmsSigProfileDescriptionTag, "sRGB IEC61966-2.1");
  writeText(profile.get(), cmsSigCopyrightTag, "No copyright, use freely");
  writeToneCurves(profile.get(), curveEntries);
  cmsUInt32Number size = 0;
  check(cmsSaveProfileToMem(profile.get(), nullptr, &size), "measure the profile");
  Bytes bytes(size);
  check(cmsSaveProfileToMem(profile.get(), bytes.data(), &size), "save the profile");
  // lcms2 stamps the time of creation into the header (bytes 24 to 35: year, month, day, hour, minute and
  // second, 16 bits each) and offers no way to choose it, so it is overwritten with a fixed date. A version 2
  // profile has no checksum over its bytes that this would break.
  Bytes date;
  for (const std::uint32_t field : {2024u, 1u, 1u, 0u, 0u, 0u}) appendBigEndian(date, field, 2);
  std::copy(date.begin(), date.end(), bytes.begin() + 24);
  return bytes;
}

}  // namespace

Bytes makeSrgbProfile() {
  // Every entry of the curve table adds two bytes and nothing else moves, so one trial gives the length.
  constexpr cmsUInt32Number kTrialEntries = 2;
  const std::size_t trialSize = serialise(kTrialEntries).size();
  if (trialSize > kProfileSize || (kProfileSize - trialSize) % 4 != 0) {
    throw std::runtime_error("the sRGB profile's tags do not fit its size");
  }
  Bytes profile = serialise(kTrialEntries + static_cast<cmsUInt32Number>((kProfileSize - trialSize) / 2));
  if (profile.size() != kProfileSize) throw std::runtime_error("the sRGB profile missed its size");
  return profile;
}

}  // namespace vorn::assets
