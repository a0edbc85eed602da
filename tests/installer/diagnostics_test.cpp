#include "installer/diagnostics/diagnostics.h"
#include "lab/install_host/san.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <array>
#include <functional>

using namespace testing;

namespace {

using Place = std::array<LONG, 4>;
using Control = std::pair<std::string, Place>;

constexpr COLORREF green = 0x00FF00;
constexpr COLORREF blue = 0xFF0000;
constexpr COLORREF white = 0xFFFFFF;

/// Names that begin with 3 are locally assigned, and belong to no maker.
Wwn wwn(uint8_t last)
{
    return {0x30, 0x00, 0x00, 0x00, 0x0A, 0xBC, 0xFF, last};
}

std::string wwnText(const std::string& last)
{
    return "30:00:00:00:0A:BC:FF:" + last;
}

SanAdapter adapterSeeing(std::vector<std::optional<Wwn>> targets)
{
    return {"TK", {SanPort{wwn(0xA0), std::move(targets)}}};
}

struct SanDialog : Test {
    static inline std::function<void()> onIdle;

    static void CALLBACK onTimer(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        onIdle();
    }

    SanDialog() { san = {}; }
    ~SanDialog() override { EXPECT_EQ(san.openHandles, 0); }

    /// Opens the dialog and runs the script from its message loop once it is painted. Closes it if the script did not.
    int show(bool finish, const std::function<void()>& script)
    {
        bool ran = false;
        onIdle = [&] {
            dialog = FindWindowA(nullptr, "Show SAN Diagnostic");
            RECT client{};
            GetClientRect(dialog, &client);
            width = client.right;
            height = client.bottom;
            script();
            ran = true;
            if (IsWindowVisible(dialog))
                send(WM_CLOSE, 0);
        };
        SetTimer(nullptr, 0, 0, onTimer);
        const int result = PopUpShowSanDialog(finish);
        EXPECT_TRUE(ran);
        return result;
    }

    void send(UINT message, WPARAM wParam) const
    {
        SendMessageW(dialog, message, wParam, 0);
        for (MSG paint; PeekMessageW(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);)
            DispatchMessageW(&paint);
    }

    void click(int id) const { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }
    void turnWheel(int delta) const { send(WM_MOUSEWHEEL, MAKEWPARAM(0, delta)); }
    int position() const { return GetScrollPos(dialog, SB_VERT); }

    std::vector<Control> controls() const
    {
        std::vector<Control> all;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char text[256] = {};
            GetWindowTextA(child, text, sizeof text);
            RECT place{};
            GetWindowRect(child, &place);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
            const bool isPicture = SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
            all.emplace_back(isPicture ? "picture" : text, Place{place.left, place.top, place.right, place.bottom});
        }
        return all;
    }

    Control introduction(const std::string& advice) const
    {
        return {"This diagnostic window shows the HBA properties and targets found on the system. " + advice,
                {width / 2 - 250, 10, width / 2 + 250, 40}};
    }

    Control button(const char* text, int leftOfCentre) const
    {
        return {text, {width / 2 - leftOfCentre, height - 37, width / 2 - leftOfCentre + 50, height - 13}};
    }

    COLORREF pixel(int x, int y) const
    {
        HDC dc = GetDCEx(dialog, nullptr, DCX_CACHE);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(dialog, dc);
        return colour;
    }

    /// Whether the line between the columns at these heights shows, looked at where no other line and no label lies.
    bool hasLine(int adapterY, int targetY, COLORREF colour) const
    {
        constexpr int x = 220;
        const int y = adapterY + MulDiv(targetY - adapterY, x - 115, width - 230);
        return pixel(x, y - 1) == colour || pixel(x, y) == colour || pixel(x, y + 1) == colour;
    }

    void addTenTargets()
    {
        san.adapters[0] = adapterSeeing({});
        for (uint8_t target = 0; target < 10; ++target)
            san.adapters[0].ports[0]->targets.emplace_back(wwn(target));
    }

    San& san = labSan();
    HWND dialog = nullptr;
    LONG width = 0;
    LONG height = 0;
};

TEST_F(SanDialog, OkAndClosingContinueAndCancelStops)
{
    EXPECT_EQ(show(false, [&] { click(IDOK); }), 0);
    EXPECT_EQ(show(false, [&] { click(IDCANCEL); }), 1);
    EXPECT_EQ(show(false, [&] { send(WM_CLOSE, 0); }), 0);
    EXPECT_EQ(show(true, [&] { send(WM_CLOSE, 0); }), 0);
}

TEST_F(SanDialog, WithoutAnAdapterItSaysSo)
{
    san.adapters[3].readable = false;
    san.adapters[31] = adapterSeeing({});
    show(false, [&] {
        RECT window{};
        GetWindowRect(dialog, &window);
        EXPECT_EQ(std::pair(window.right - window.left, window.bottom - window.top), std::pair(550L, 500L));
        EXPECT_EQ(window.left + window.right, GetSystemMetrics(SM_CXSCREEN));

        turnWheel(-WHEEL_DELTA);
        EXPECT_THAT(
            controls(),
            UnorderedElementsAre(
                introduction("To continue the installation, click OK. To stop the installation, click Cancel."),
                button("OK", 60), button("Cancel", -10),
                Control{"No Supported HBAs found. Please check the HBA manufacturer's website for driver support.",
                        {width / 2 - 100, height / 2 - 50, width / 2 + 100, height / 2 + 50}}));
        EXPECT_EQ(pixel(5, height / 2), white);
    });
}

TEST_F(SanDialog, AnAdapterWithoutTargetsIsLinkedToAMarker)
{
    const std::string wholeField(32, 'M');
    san.adapters[30] = {wholeField, {SanPort{wwn(1), {}}, SanPort{wwn(2), {std::nullopt}}, std::nullopt}};
    show(true, [&] {
        turnWheel(-WHEEL_DELTA);
        EXPECT_THAT(controls(),
                    UnorderedElementsAre(introduction("To finish the installation, click OK."), button("OK", 25),
                                         Control{"Model: " + wholeField + "\n" + wwnText("02"), {30, 50, 200, 90}},
                                         Control{"picture", {100, 90, 126, 111}},
                                         Control{"No Targets\nConnected", {width - 155, 50, width - 75, 90}}));
        EXPECT_TRUE(hasLine(105, 70, green));
    });
}

TEST_F(SanDialog, ATargetThatTwoAdaptersSeeIsShownOnce)
{
    san.adapters[0] = adapterSeeing({wwn(1), std::nullopt, wwn(2)});
    san.adapters[4] = adapterSeeing({wwn(2)});
    san.adapters[5] = {"Portless", {}};
    show(false, [&] {
        EXPECT_THAT(controls(), Contains(Key("picture")).Times(5));
        EXPECT_THAT(controls(), IsSupersetOf<Control>({
                                    {wwnText("01"), {width - 200, 50, width - 30, 70}},
                                    {wwnText("02"), {width - 200, 125, width - 30, 145}},
                                    {"picture", {width - 130, 145, width - 108, 166}},
                                    {"Model: Portless\n", {30, 200, 200, 240}},
                                    {"No Targets\nConnected", {width - 155, 200, width - 75, 240}},
                                }));
        EXPECT_TRUE(hasLine(105, 85, green));
        EXPECT_TRUE(hasLine(105, 160, green));
        EXPECT_TRUE(hasLine(180, 160, blue));
        EXPECT_FALSE(hasLine(180, 85, blue));
    });
}

TEST_F(SanDialog, The24thAdapterHasTheFirstColourAgain)
{
    for (uint8_t index = 0; index < 24; ++index)
        san.adapters[index] = adapterSeeing({wwn(index)});
    show(true, [&] {
        turnWheel(-100 * WHEEL_DELTA);
        const int top = 50 + 23 * 75 - position();
        EXPECT_TRUE(hasLine(top + 55, top + 35, green));
        EXPECT_TRUE(hasLine(top - 20, top - 40, 0x0000FF));
    });
}

TEST_F(SanDialog, ScrollsWithinItsContent)
{
    addTenTargets();
    show(false, [&] {
        const int end = 800 - height;
        const std::pair<int, int> positionAfterRequest[] = {
            {SB_LINEUP, 0},     {SB_LINEDOWN, 60},     {SB_BOTTOM, 60}, {SB_PAGEDOWN, end},
            {SB_LINEDOWN, end}, {SB_LINEUP, end - 60}, {SB_PAGEUP, 0}};
        for (const auto& [request, expected] : positionAfterRequest) {
            send(WM_VSCROLL, request);
            EXPECT_EQ(position(), expected) << request;
        }

        const struct {
            UINT linesSetting;
            int delta;
            int expected;
        } turns[] = {{3, -240, 120}, {3, 30, 60}, {9, -120, 240}, {WHEEL_PAGESCROLL, 120, 0}, {3, -12000, end}};
        for (const auto& turn : turns) {
            SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, turn.linesSetting, nullptr, 0);
            turnWheel(turn.delta);
            EXPECT_EQ(position(), turn.expected) << turn.delta;
        }

        // Once the window is tall enough, the content returns to the top.
        SetWindowPos(dialog, nullptr, 0, 0, 550, 900, SWP_NOZORDER);
        EXPECT_THAT(controls(), Contains(Control{wwnText("00"), {width - 200, 50, width - 30, 70}}));
    });
}

TEST_F(SanDialog, TheButtonStaysInSightWhileTheContentAndItsLinesMove)
{
    addTenTargets();
    show(true, [&] {
        const auto buttonFace = [&] { return pixel(width / 2 - 20, height - 25); };
        const COLORREF face = buttonFace();
        ASSERT_NE(face, white);

        turnWheel(-WHEEL_DELTA);
        EXPECT_THAT(controls(), IsSupersetOf({button("OK", 25), {wwnText("01"), {width - 200, 65, width - 30, 85}}}));
        EXPECT_EQ(buttonFace(), face);
        InvalidateRect(dialog, nullptr, TRUE);
        send(WM_NULL, 0);
        EXPECT_TRUE(hasLine(45, 25, green));
        EXPECT_FALSE(hasLine(105, 85, green));
    });
}

TEST_F(SanDialog, AnExceptionOfTksdmCountsAsNotShown)
{
    addTenTargets();
    san.throwsOnPorts = true;
    EXPECT_EQ(PopUpShowSanDialog(false), 1);
}

} // namespace
