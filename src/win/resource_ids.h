// The numbers of the window's resources and controls, shared by the resource script and the code.
#pragma once

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_MAIN 102
#define IDD_REPLACE 103
#define IDI_PROGRAM 128
#define IDB_ABOUT 130
#define IDM_MAIN 131

#define IDC_PDB_PATH 1000
#define IDC_CSV_PATH 1001
#define IDC_PDB_BROWSE 1002
#define IDC_CSV_BROWSE 1003
#define IDC_CSV_TO_PDB 1004
#define IDC_PDB_TO_CSV 1005
#define IDC_MESSAGES 1007
#define IDC_LANGUAGE_LABEL 1009
#define IDC_PDB_GROUP 1011
#define IDC_CSV_GROUP 1012
#define IDC_REPLACE_TEXT 1020
#define IDC_REPLACE 1021
#define IDC_REPLACE_ICON 1022

#define IDM_FRENCH 32771
#define IDM_ENGLISH 32772
#define IDM_QUIT 32773
#define IDM_ABOUT 32774
#define IDM_UTF8_CSV 32775
#define IDM_SEMICOLONS 32776
#define IDM_COPY 32777
#define IDM_COPY_ALL 32778
#define IDM_SAVE_MESSAGES 32779

// The system menu's About item; the system keeps a command's low four bits for itself.
#define IDM_ABOUT_SYSTEM 16

// Texts of the string table beside string 101.
#define IDS_FRENCH 201
#define IDS_ENGLISH 202
#define IDS_PDB_FILTER 204
#define IDS_CSV_FILTER 205
#define IDS_REPLACE_QUESTION 206
#define IDS_PDB_TITLE 207
#define IDS_CSV_TITLE 208
#define IDS_SAVE_TITLE 209
#define IDS_SAVE_FILTER 210
#define IDS_SAVE_FAILED 211
#define IDS_COPY 214
#define IDS_COPY_ALL 215
#define IDS_SAVE_MENU 216
#define IDS_LANGUAGE_TIP 217
