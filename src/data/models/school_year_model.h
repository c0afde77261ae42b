#pragma once

#include "data/models/school_calendar_fields.h"

// A school year (table `school_years`).
struct SchoolYearModel : SchoolCalendarFields<SchoolYearModel> {};

// Compiled once, in school_year_model.cpp.
extern template struct SchoolCalendarFields<SchoolYearModel>;
