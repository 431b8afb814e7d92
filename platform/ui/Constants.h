#pragma once
// The constants the window code is written against, under their familiar names,
// so that event code reads the same as the key and box handling it stands for.

namespace ui {

// Key codes of KeyDown/KeyUp.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKey0 = 48;  // to vbKey9 = 57
inline constexpr int vbKeyA = 65;  // to vbKeyZ = 90
inline constexpr int vbKeyF1 = 112;
inline constexpr int vbKeyF2 = 113;
inline constexpr int vbKeyF3 = 114;
inline constexpr int vbKeyF4 = 115;
inline constexpr int vbKeyF5 = 116;
inline constexpr int vbKeyF12 = 123;

// Shift argument of KeyDown/KeyUp.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Message-box buttons, icons and default button; added together.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// What a message box returns.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// Show.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// UnloadMode of QueryUnload.
inline constexpr int vbFormControlMenu = 0;  // the close box
inline constexpr int vbFormCode = 1;         // Unload called by code
inline constexpr int vbAppWindows = 2;
inline constexpr int vbAppTaskManager = 3;
inline constexpr int vbFormMDIForm = 4;  // the main window is closing

// Check box values.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// Alignment of labels and text boxes.
inline constexpr int vbLeftJustify = 0;
inline constexpr int vbRightJustify = 1;
inline constexpr int vbCenter = 2;

// Combo box styles.
inline constexpr int vbComboDropdown = 0;  // editable text and a list
inline constexpr int vbComboSimple = 1;
inline constexpr int vbComboDropdownList = 2;  // choose from the list only

// Flex grid column alignment.
inline constexpr int flexAlignLeftTop = 0;
inline constexpr int flexAlignLeftCenter = 1;
inline constexpr int flexAlignLeftBottom = 2;
inline constexpr int flexAlignCenterTop = 3;
inline constexpr int flexAlignCenterCenter = 4;
inline constexpr int flexAlignCenterBottom = 5;
inline constexpr int flexAlignRightTop = 6;
inline constexpr int flexAlignRightCenter = 7;
inline constexpr int flexAlignRightBottom = 8;
inline constexpr int flexAlignGeneral = 9;

// List view.
inline constexpr int lvwColumnLeft = 0;
inline constexpr int lvwColumnRight = 1;
inline constexpr int lvwColumnCenter = 2;
inline constexpr int lvwAscending = 0;
inline constexpr int lvwDescending = 1;
inline constexpr int lvwIcon = 0;
inline constexpr int lvwSmallIcon = 1;
inline constexpr int lvwList = 2;
inline constexpr int lvwReport = 3;

// Tree view: where Nodes.Add puts a node relative to another.
inline constexpr int tvwFirst = 0;
inline constexpr int tvwLast = 1;
inline constexpr int tvwNext = 2;
inline constexpr int tvwPrevious = 3;
inline constexpr int tvwChild = 4;

// Date picker formats.
inline constexpr int dtpLongDate = 0;
inline constexpr int dtpShortDate = 1;
inline constexpr int dtpTime = 2;
inline constexpr int dtpCustom = 3;

// Status bar panel styles.
inline constexpr int sbrText = 0;
inline constexpr int sbrCaps = 1;
inline constexpr int sbrNum = 2;
inline constexpr int sbrIns = 3;
inline constexpr int sbrTime = 5;
inline constexpr int sbrDate = 6;

// Colours are &HBBGGRR values.
inline constexpr long vbWhite = 0xFFFFFF;
inline constexpr long vbBlack = 0x000000;
inline constexpr long vbBlue = 0xFF0000;
inline constexpr long vbMagenta = 0xFF00FF;
inline constexpr long vbDefaultColor = -1;

// Error numbers raised by the controls (ui::Error).
inline constexpr long errInvalidProcedureCall = 5;
inline constexpr long errSubscriptOutOfRange = 9;
inline constexpr long errInvalidPropertyValue = 380;
inline constexpr long errInvalidPropertyArrayIndex = 381;
inline constexpr long errTextReadOnly = 383;
inline constexpr long errNoEnabledProperty = 438;
inline constexpr long errCommonDialogCancel = 32755;
inline constexpr long errIndexOutOfBounds = 35600;
inline constexpr long errElementNotFound = 35601;
inline constexpr long errKeyNotUnique = 35602;
inline constexpr long errInvalidRowValue = 30009;
inline constexpr long errInvalidColValue = 30010;

}  // namespace ui
