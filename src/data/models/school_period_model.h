#pragma once

#include "data/models/school_calendar_fields.h"

// A school period (table `school_periods`).
struct SchoolPeriodModel : SchoolCalendarFields<SchoolPeriodModel> {};

// Compiled once, in school_period_model.cpp.
extern template struct SchoolCalendarFields<SchoolPeriodModel>;
