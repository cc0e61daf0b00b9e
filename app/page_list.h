// app/page_list.h — every page of the window, once, in tab order: a record's index here is its
// page index (WindowPage). A new page is its own file, a value of WindowPage and one line here.
#pragma once

#include "app/page.h"

namespace umbra {

extern const Page kTimePageRecord;  // app/pages/time_page.cpp
extern const Page kEqualTimePageRecord;
extern const Page kPointsPageRecord;
extern const Page kSky1PageRecord;
extern const Page kSky2PageRecord;
extern const Page kSettings1PageRecord;
extern const Page kSettings2PageRecord;
extern const Page kCheckPageRecord;
extern const Page kSkyCheckPageRecord;

inline constexpr const Page* kPages[] = {
    &kTimePageRecord, &kEqualTimePageRecord, &kPointsPageRecord,    &kSky1PageRecord,
    &kSky2PageRecord, &kSettings1PageRecord, &kSettings2PageRecord,
    &kCheckPageRecord, &kSkyCheckPageRecord,
};

}  // namespace umbra
