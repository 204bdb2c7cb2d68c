// What the tests of the forms' trails check, written once: every step of the places a test
// looks at is what its op makes of its inputs and what its place holds, every input read what
// its place holds at the end, and every amount a form shows that is not 0 has its step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/explain.h"
#include "calc/trail.h"
#include "store/export_named.h"

namespace calc::trail {

// "Summary 26" or "A010   slot 6": a place in a failure message.
inline std::string PlaceText(const Place& p) {
  return p.kind == Place::kSummary ? "Summary " + std::to_string(p.slot) : p.IdText() + " slot " + std::to_string(p.slot);
}

// The steps of t whose target ours(place) accepts, each against value_of(place); answers how
// many were checked.
template <typename Ours, typename ValueOf>
size_t ExpectStepsAgree(const Trail& t, Ours ours, ValueOf value_of, const std::string& what) {
  size_t checked = 0;
  for (const Step* s : t.Latest()) {
    if (!ours(s->target)) continue;
    ++checked;
    const Input* in = t.InputsOf(*s);
    const std::string where = what + ": " + PlaceText(s->target);
    EXPECT_TRUE(Holds(*s, in)) << where << " = " << s->value << " is not " << RuleText(t, *s);
    EXPECT_EQ(s->value, value_of(s->target)) << where << ": " << RuleText(t, *s);
    for (uint32_t i = 0; i < s->input_count; ++i) {
      if (in[i].place.kind == Place::kFigure) continue;
      EXPECT_EQ(in[i].value, value_of(in[i].place)) << where << " read " << PlaceText(in[i].place);
    }
  }
  return checked;
}

// Every computed amount of the form id5 (its pages' shown-only numeric fields), in the
// instance named id6, that value_of gives as not 0 has its step in t.
template <typename ValueOf>
void ExpectShownAmountsExplained(const Trail& t, const std::string& id5, const std::string& id6, ValueOf value_of,
                                 const std::string& what) {
  const store::NamedForm* form = store::NamedFormOfId(id5);
  ASSERT_NE(form, nullptr) << id5;
  for (const store::NamedPage& page : form->pages) {
    for (const store::NamedField& field : page.fields) {
      if (!field.numeric || !field.shown_only) continue;
      const Place p = SlotPlace(id6.c_str(), field.slot);
      if (value_of(p) != 0) {
        EXPECT_NE(t.Find(p), nullptr) << what << ": " << page.code << "." << field.name;
      }
    }
  }
}

}  // namespace calc::trail
