#pragma once

#define IDD_SHOW_SAN 101
#define IDB_ADAPTER 104
#define IDB_TARGET 106
#define IDC_INTRODUCTION 1006
