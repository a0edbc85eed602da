/*
 * Builds the dialog's controls at run time and draws the links between them by hand. OnInitDialog
 * lays everything out and stores in m_san the points where lines begin and end; OnPaint later
 * reads them back. These points stay in unscrolled coordinates, so the scroll position is
 * subtracted at each drawing. m_scrolling is created last, and the handlers that use it test for
 * it because messages can arrive during the layout.
 */
#include "installer/diagnostics/show_san_dialog.h"

#include "installer/diagnostics/resource.h"
#include "winclass/device_context.h"
#include "winclass/module.h"

#include <algorithm>
#include <iterator>

namespace {

// The layout, in pixels.
constexpr SIZE windowSize{550, 500};
constexpr SIZE introductionSize{500, 30};
constexpr int introductionTop = 10;
constexpr SIZE noAdapterMessageSize{200, 100};
constexpr SIZE buttonSize{50, 24};
// A button is 24 high, which leaves 13 pixels beneath it.
constexpr int buttonTopAboveFoot = 37;
// Puts the centres of two buttons 70 apart, which leaves a gap of 20 between buttons 50 wide.
constexpr int buttonCentreOffset = 35;
constexpr int columnTop = 50;
constexpr int columnCentreInset = 115;
// Must hold an adapter's label and picture, 40 + 30 = 70 pixels, or the rows would overlap.
constexpr int rowPitch = 75;
constexpr int markerPitch = 65;
constexpr SIZE adapterLabelSize{170, 40};
constexpr SIZE targetLabelSize{170, 20};
constexpr SIZE markerSize{80, 40};
constexpr SIZE pictureSize{30, 30};

// Shared by all labels and pictures, as none of them is looked up by its id.
constexpr UINT staticId = 0xFFFF;
// A COLORREF has blue in its high byte and red in its low one, so 0xFF0000 among the link colours
// is blue.
constexpr COLORREF white = 0xFFFFFF;

/// One for each adapter's lines, then round again.
constexpr COLORREF linkColours[] = {
    0x00FF00, 0xFF0000, 0x00FFFF, 0x9933FF, 0xCC0099, 0x3399FF, 0xFFFF00, 0x000000,
    0xFFFFFF, 0xFFB1C7, 0xB1E2FF, 0xFFFF8E, 0x00C000, 0xC0C000, 0x003250, 0xC00000,
    0xC0C0C0, 0x6BC6FF, 0x800000, 0x000080, 0x6B8FFF, 0x808080, 0x0000FF,
};

// Centres horizontally only; `top` is the upper edge. A centre of 275, a top of 10 and a size of
// 500 by 30 give 25, 10, 525, 40. An odd width would lose a pixel to the halving.
RECT centredOn(int centre, int top, SIZE size)
{
    return {centre - size.cx / 2, top, centre + size.cx / 2, top + size.cy};
}

HFONT createLabelFont()
{
    constexpr int points = 10;
    constexpr int pointsPerInch = 72;
    HDC screen = GetDC(nullptr);
    LOGFONTW font{};
    // A negative height asks for the height of the characters without the internal leading. At 96
    // dots per inch, 10 points become 13.33 pixels, rounded to -13.
    font.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), pointsPerInch);
    ReleaseDC(nullptr, screen);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(font.lfFaceName, L"Verdana");
    return CreateFontIndirectW(&font);
}

} // namespace

// The brush, font and bitmaps are made once and must last as long as the controls, which are
// handed the bare handles and do not take ownership of them.
ShowSanDialog::ShowSanDialog(SanTopology san, bool finish)
    : CDialog(IDD_SHOW_SAN, nullptr), m_san(std::move(san)), m_finish(finish), m_background(CreateSolidBrush(white)),
      m_font(createLabelFont()), m_adapterBitmap(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(IDB_ADAPTER))),
      m_targetBitmap(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(IDB_TARGET)))
{
}

MessageMap ShowSanDialog::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&ShowSanDialog::OnClose>(WM_CLOSE),
        onMessage<&ShowSanDialog::OnCtlColor>(WM_CTLCOLORDLG),
        onMessage<&ShowSanDialog::OnCtlColor>(WM_CTLCOLORSTATIC),
        onMessage<&ShowSanDialog::OnCtlColor>(WM_CTLCOLORBTN),
        onMessage<&ShowSanDialog::OnPaint>(WM_PAINT),
        onMessage<&ShowSanDialog::OnMouseActivate>(WM_MOUSEACTIVATE),
        onMessage<&ShowSanDialog::OnVScroll>(WM_VSCROLL),
        onMessage<&ShowSanDialog::OnHScroll>(WM_HSCROLL),
        onMessage<&ShowSanDialog::OnMouseWheel>(WM_MOUSEWHEEL),
        onMessage<&ShowSanDialog::OnSize>(WM_SIZE),
    };
    return entries;
}

bool ShowSanDialog::OnInitDialog()
{
    // The size has to be set first, because the introduction, buttons and columns are all placed
    // by the client rectangle.
    SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, windowSize.cx, windowSize.cy, SWP_SHOWWINDOW);
    CenterWindow();
    showIntroduction();
    createButtons();

    int contentHeight = 0;
    if (m_san.adapters.empty())
        showNoAdapterMessage();
    else
        contentHeight = createColumns();
    // The handlers can scroll from here on. Without adapters the content height is 0, which fits
    // any window, so the vertical bar is shown disabled.
    m_scrolling.emplace(GetSafeHwnd(), SIZE{windowSize.cx, contentHeight}).updateScrollInfo();
    return true;
}

void ShowSanDialog::showIntroduction()
{
    const std::wstring purpose = L"This diagnostic window shows the HBA properties and targets found on the system. ";
    const CWnd introduction = GetDlgItem(IDC_INTRODUCTION);
    introduction.MoveWindow(centredOn(GetClientRect().right / 2, introductionTop, introductionSize));
    introduction.SetWindowText(
        purpose + (m_finish ? L"To finish the installation, click OK."
                            : L"To continue the installation, click OK. To stop the installation, click Cancel."));
}

void ShowSanDialog::createButtons()
{
    // The empty rectangle is only a start; placeButtons gives each button its size and place.
    m_okButton.CreateChild(WC_BUTTONW, L"OK", WS_VISIBLE, {}, *this, IDOK);
    if (!m_finish)
        m_cancelButton.CreateChild(WC_BUTTONW, L"Cancel", WS_VISIBLE, {}, *this, IDCANCEL);
    placeButtons();
}

// Works from the client area alone and ignores the scroll position, so it can be called again
// after any scroll. In a client area of 540 by 460, OK spans 210 to 260 and Cancel 280 to 330,
// both with their top at 423. A lone OK button is centred.
void ShowSanDialog::placeButtons()
{
    const RECT client = GetClientRect();
    const auto place = [&](const CWnd& button, int offset) {
        button.MoveWindow(centredOn(client.right / 2 + offset, client.bottom - buttonTopAboveFoot, buttonSize));
        // Scrolling has just uncovered this part of the dialog, whose background would be painted over the button.
        InvalidateRect(button.GetSafeHwnd(), nullptr, TRUE);
    };
    place(m_okButton, m_finish ? 0 : -buttonCentreOffset);
    if (!m_finish)
        place(m_cancelButton, buttonCentreOffset);
}

void ShowSanDialog::showNoAdapterMessage()
{
    const RECT client = GetClientRect();
    // centredOn takes an upper edge, so half the message's height is subtracted to centre it
    // vertically too.
    addLabel(L"No Supported HBAs found. Please check the HBA manufacturer's website for driver support.",
             centredOn(client.right / 2, client.bottom / 2 - noAdapterMessageSize.cy / 2, noAdapterMessageSize),
             SS_LEFT);
}

// Targets come first, because the markers of adapters without targets continue the right column
// below them. Three targets stand at 50, 125 and 200; the first marker then goes to 275 and the
// next to 340. The anchors stored on the way are what OnPaint connects.
int ShowSanDialog::createColumns()
{
    const int adapterCentre = columnCentreInset;
    const int targetCentre = GetClientRect().right - columnCentreInset;

    int targetY = columnTop;
    for (TargetRecord& target : m_san.targets) {
        addLabel(target.wwn, centredOn(targetCentre, targetY, targetLabelSize));
        target.anchor = addPicture(m_targetBitmap.get(), targetCentre, targetY + targetLabelSize.cy);
        targetY += rowPitch;
    }

    int adapterY = columnTop;
    for (HbaRecord& adapter : m_san.adapters) {
        addLabel(L"Model: " + adapter.model + L'\n' + adapter.portWwn,
                 centredOn(adapterCentre, adapterY, adapterLabelSize));
        adapter.anchor = addPicture(m_adapterBitmap.get(), adapterCentre, adapterY + adapterLabelSize.cy);
        adapterY += rowPitch;
        if (adapter.linkedTargets.empty()) {
            addLabel(L"No Targets\nConnected", centredOn(targetCentre, targetY, markerSize));
            adapter.marker = NoTargetMarker{{targetCentre, targetY + markerSize.cy / 2}};
            targetY += markerPitch;
        }
    }
    // Both values already lie one pitch beyond the start of their last row, so the longer column
    // fits whole.
    return std::max(targetY, adapterY);
}

void ShowSanDialog::addLabel(const std::wstring& text, const RECT& place, DWORD alignment)
{
    // A std::list leaves its elements where they are as it grows, so no CWnd is moved once its
    // window exists.
    CWnd& label = m_labelsAndPictures.emplace_back();
    label.CreateChild(WC_STATICW, text, WS_VISIBLE | alignment, place, *this, staticId);
    label.SendMessage(WM_SETFONT, m_font.get());
}

// The anchor is the middle of the picture, 15 pixels below `top`. It is computed from pictureSize,
// while an SS_BITMAP control takes on the size of its bitmap, so the two sizes have to agree.
POINT ShowSanDialog::addPicture(HBITMAP bitmap, int centre, int top)
{
    CWnd& picture = m_labelsAndPictures.emplace_back();
    picture.CreateChild(WC_STATICW, {}, WS_VISIBLE | SS_BITMAP, centredOn(centre, top, pictureSize), *this, staticId);
    picture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, bitmap);
    return {centre, top + pictureSize.cy / 2};
}

// Closing the window counts as OK, even when there is a Cancel button.
void ShowSanDialog::OnClose()
{
    OnOK();
}

// The dialog, its labels and its buttons share one white brush. The system does not delete a brush
// returned here, so m_background keeps it.
LRESULT ShowSanDialog::OnCtlColor()
{
    return reinterpret_cast<LRESULT>(m_background.get());
}

void ShowSanDialog::OnPaint()
{
    // Constructed even when there is nothing to draw yet: WM_PAINT keeps coming until the window's
    // update region has been validated.
    const CPaintDC dc(*this);
    if (!m_scrolling)
        return;

    const int scrolled = m_scrolling->verticalPosition();
    size_t index = 0;
    for (const HbaRecord& adapter : m_san.adapters) {
        // The index advances for every adapter, so an adapter keeps its colour between paints.
        // There are 23 colours; the 24th adapter gets the first again.
        const COLORREF colour = linkColours[index++ % std::size(linkColours)];
        const auto drawLinkTo = [&](POINT end) {
            // The first adapter's anchor is at 50 + 40 + 15 = 105; scrolled by 60, its line starts
            // at 45, where its picture has moved.
            dc.DrawLine({adapter.anchor.x, adapter.anchor.y - scrolled}, {end.x, end.y - scrolled}, colour);
        };
        if (adapter.marker)
            drawLinkTo(adapter.marker->anchor);
        // The linked targets are indexes into m_san.targets and must lie within it, as nothing
        // checks them here.
        for (const size_t target : adapter.linkedTargets)
            drawLinkTo(m_san.targets[target].anchor);
    }
}

LRESULT ShowSanDialog::OnMouseActivate(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = DefWindowProc(WM_MOUSEACTIVATE, wParam, lParam);
    // The wheel's messages go to the window that has the focus.
    SetFocus();
    return result;
}

void ShowSanDialog::OnVScroll(WPARAM wParam, LPARAM lParam)
{
    if (m_scrolling)
        m_scrolling->scroll(SB_VERT, LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    // ScrollWindow has moved the buttons along with the other child windows, so they are put back
    // at the foot.
    placeButtons();
}

void ShowSanDialog::OnHScroll(WPARAM wParam, LPARAM lParam)
{
    if (m_scrolling)
        m_scrolling->scroll(SB_HORZ, LOWORD(wParam), reinterpret_cast<HWND>(lParam));
}

LRESULT ShowSanDialog::OnMouseWheel(WPARAM wParam, LPARAM)
{
    if (m_scrolling)
        m_scrolling->turnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    // Needed for the same reason as in OnVScroll.
    placeButtons();
    return TRUE;
}

void ShowSanDialog::OnSize(WPARAM wParam, LPARAM lParam)
{
    DefWindowProc(WM_SIZE, wParam, lParam);
    if (m_scrolling)
        m_scrolling->updateScrollInfo();
}
