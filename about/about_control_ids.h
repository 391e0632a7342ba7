#pragma once
// Control identifiers of the About window. Tests find controls by them, so they are fixed.

namespace tarvik {

enum AboutControlId : int {
    kIdAboutTitlebar = 201,
    kIdAboutBtnSysClose = 202,
    kIdAboutImage1 = 203,
    kIdAboutLabel1 = 211,
    kIdAboutLabel2 = 212,
    kIdAboutLabel3 = 213,
    kIdAboutLabel4 = 214,
    kIdAboutLabel5 = 215,
    kIdAboutLabel6 = 216,
    kIdAboutLabel7 = 217,
    kIdAboutLabel8 = 218,
    kIdAboutPanel1 = 220,
    kIdAboutPanel2 = 221,
    kIdAboutBtnClose = 222,
};

}  // namespace tarvik
