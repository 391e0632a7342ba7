#pragma once
// Control identifiers of the main window. Tests find controls by them, so they are fixed.

namespace tarvik {

enum ControlId : int {
    kIdBtnClose = 101,
    kIdBtnAbout = 102,
    kIdBtnRun = 103,
    kIdBtnRun2 = 104,
    kIdBtnJust = 105,
    kIdPanel1 = 110,
    kIdLabel1 = 111,
    kIdEdFolder = 112,
    kIdBtnBrowseFolder = 113,
    kIdGroupBox1 = 120,
    kIdGroupBox2 = 121,
    kIdFaArchiveD = 130,
    kIdFaReadOnlyD = 131,
    kIdFaHiddenD = 132,
    kIdFaSysFileD = 133,
    kIdFaArchiveF = 134,
    kIdFaReadOnlyF = 135,
    kIdFaHiddenF = 136,
    kIdFaSysFileF = 137,
    kIdStatusBar1 = 140,
    kIdBtnUndo = 141,
    kIdTitlebar = 150,
};

}  // namespace tarvik
