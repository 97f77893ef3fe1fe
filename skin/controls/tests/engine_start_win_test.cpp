// Under Wine, with the skinned controls installed: the engine's start registers the popup-menu
// and tooltip window classes in its module and the last shut-down unregisters them; a menu that
// cannot be shown answers 0 with a code of its own, not the start's.
#include <windows.h>

#include <gtest/gtest.h>

#include "control_factory.h"
#include "popup_menu.h"
#include "skin_interface.h"
#include "win_test_support.h"

namespace {

constexpr wchar_t kTooltipClass[] = L"GlossvaneTooltip32";

bool classRegistered(const wchar_t *name)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(nullptr), name, &info) != FALSE;
}

class EngineStart : public ::testing::Test {
protected:
    void SetUp() override { skinInstallControls(); }
    void TearDown() override
    {
        while (skinIsStarted()) skinShutdown();
    }
};

TEST_F(EngineStart, RegistersTheMenuAndTooltipClassesUntilTheEnd)
{
    ASSERT_FALSE(classRegistered(kPopupMenuClass));
    ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
    EXPECT_TRUE(classRegistered(kPopupMenuClass));
    EXPECT_TRUE(classRegistered(kTooltipClass));
    skinShutdown();
    EXPECT_FALSE(skinIsStarted());
    EXPECT_FALSE(classRegistered(kPopupMenuClass));
    EXPECT_FALSE(classRegistered(kTooltipClass));
}

TEST_F(EngineStart, AMenuThatCannotBeShownHasACodeOfItsOwn)
{
    ASSERT_EQ(skinStartup(GetModuleHandleW(nullptr)), 1);
    EXPECT_EQ(skinShowPopupMenu(nullptr, 0, 10, 10, nullptr), 0);
    EXPECT_EQ(skinLastError(), kSkinErrorMenuNotShown);
    EXPECT_NE(kSkinErrorMenuNotShown, kSkinErrorClassNotRegistered);
}

}  // namespace
