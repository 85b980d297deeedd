// Ids of the module's dialog templates and their controls.
#ifndef PALVANE_RESOURCE_H
#define PALVANE_RESOURCE_H

#define IDD_CTRL 101
#define IDC_PAYLOADLIST 1005
#define IDC_SENDFOCUS 1004
#define IDC_JETTISON 1002
#define IDC_JETTISONALL 1003

// Control ids need to be unique only within one dialog, so the two templates share numbers: 1002
// is IDC_JETTISON above and IDC_APPLY_ATTACH here. A lookup must start from the right dialog's
// handle.
#define IDD_EDITOR_PAGE 200
#define IDC_DONE 1003
#define IDC_HEADING 1005
#define IDC_CORELABEL 1007
#define IDC_CORELIST 305
#define IDC_SPEED 1010
#define IDC_INTERVAL 1014
#define IDC_ED_SENDFOCUS 206
#define IDC_APPLY_PAYLOAD 1001
#define IDC_POS_X 1025
#define IDC_POS_Y 1031
#define IDC_POS_Z 1035
#define IDC_DIR_X 1026
#define IDC_DIR_Y 1032
#define IDC_DIR_Z 1036
#define IDC_ROT_X 1027
#define IDC_ROT_Y 1033
#define IDC_ROT_Z 1037
#define IDC_APPLY_ATTACH 1002
#define IDC_REFRESH 1004
#define IDC_HEAD_X 1012
#define IDC_HEAD_Y 1013
#define IDC_HEAD_Z 1034
#define IDC_ROW_POS 1015
#define IDC_ROW_DIR 1016
#define IDC_ROW_ROT 1017

#ifndef IDC_STATIC
// Labels share this id, so a lookup by id cannot tell them apart.
#define IDC_STATIC (-1)
#endif

#endif
