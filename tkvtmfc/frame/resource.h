// The resources and control ids that the whole library shares.
#pragma once

#define IDC_STATIC (-1)
#define IDC_LIST 1002
#define IDC_LOGO 1003
#define IDC_HOW_TO 1004

#define IDS_PANE_PROGRESS 103
#define IDC_PROGRESS 104
#define IDS_PANE_MESSAGE 105
#define IDS_PANE_STATE 106

#define IDB_LOGO 290

#define IDI_CONNECTED 281
#define IDI_DISABLED 282
#define IDI_FOLDER 147
#define IDI_TEAM 149
#define IDI_ADAPTER 145
#define IDI_VLAN 153
#define IDI_COMPUTER 291
#define IDI_PROPERTIES 295
#define IDI_INFO 296
#define IDI_STATUS 297
#define IDI_ROW 298
#define IDI_OUT_OF_RANGE 299
#define IDI_UNPLUGGED 304
#define IDI_UNBOUND 305
#define IDI_STORAGE 312
#define IDI_NOT_INSTALLED 313
