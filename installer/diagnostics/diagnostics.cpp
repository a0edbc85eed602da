#include "installer/diagnostics/diagnostics.h"

#include "installer/diagnostics/show_san_dialog.h"
#include "installer/export_guard.h"

int PopUpShowSanDialog(bool finish)
{
    constexpr int confirmed = 0;
    constexpr int notConfirmed = 1;
    return guardExport(notConfirmed, [&] {
        // tksdm is asked before the window exists, so that nothing it throws has to cross a window procedure.
        ShowSanDialog dialog(discoverSan(), finish);
        return dialog.DoModal() == IDOK ? confirmed : notConfirmed;
    });
}
