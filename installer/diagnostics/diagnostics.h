// The export of Diagnostics.dll.
#pragma once

/// Shows the machine's storage adapters and their targets in a modal dialog. With `finish` the installation can no
/// longer be stopped, and there is no Cancel button. Answers 0 for OK; 1 for Cancel or when the dialog cannot be shown.
int PopUpShowSanDialog(bool finish);
