// The main screen as it stands after start-up with no spectrum, the "Quit Program" and
// "System Configuration" windows over it, and the "Spectrum Parameters" window over a loaded
// CALM spectrum, compared with their golden images.
#include <gtest/gtest.h>

#include <optional>

#include "FamilySpectra.h"
#include "GoldenImage.h"
#include "SessionFixture.h"

namespace qolmar {
namespace {

using test::matchesGolden;
using test::nudge;
using test::SessionTest;

class Golden : public SessionTest {};

TEST_F(Golden, MainScreenWithoutASpectrum) {
    start();
    EXPECT_TRUE(matchesGolden(screen(), "main-screen"));
}

TEST_F(Golden, QuitProgramOverTheMainScreen) {
    start();
    std::optional<Framebuffer> during;
    whenIdle({nudge, [&](HeadlessBackend& s) {
                  during = screen();
                  s.pushChar(kKeyEsc);
              }});
    script().pushChar('q');
    passUntilDry();
    ASSERT_TRUE(during.has_value());
    EXPECT_TRUE(matchesGolden(*during, "quit-program"));
}

TEST_F(Golden, SystemConfigurationOverTheMainScreen) {
    start();
    std::optional<Framebuffer> during;
    whenIdle({nudge, [&](HeadlessBackend& s) {
                  during = screen();
                  s.pushChar(kKeyEsc);
              }});
    script().pushChar('c');
    passUntilDry();
    ASSERT_TRUE(during.has_value());
    EXPECT_TRUE(matchesGolden(*during, "system-configuration"));
}

TEST_F(Golden, SpectrumParametersOverALoadedSpectrum) {
    const test::FamilySpectrum calm = test::familySpectra().front();
    start({calm.write(dir)});
    ASSERT_TRUE(app->spectrum().loaded);
    std::optional<Framebuffer> during;
    whenIdle({nudge, [&](HeadlessBackend& s) {
                  during = screen();
                  s.pushChar(kKeyEnter);
              }});
    script().pushChar('p');
    passUntilDry();
    ASSERT_TRUE(during.has_value());
    EXPECT_TRUE(matchesGolden(*during, "spectrum-parameters", true));
}

}  // namespace
}  // namespace qolmar
