// The transform, rounding, text and reshaping helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "game/util/ArrayReshape.h"
#include "game/util/Rounding.h"
#include "game/util/TextForms.h"
#include "game/util/TimeTexts.h"
#include "game/util/TransformExtensions.h"

using namespace engine;
using namespace std::chrono;

namespace bladebolt {
namespace {

TEST(RoundingTest, TwoDecimalsHalvesToEvenInSinglePrecision) {
    struct Case {
        float in, out;
    } cases[] = {
        {0.125f, 0.12f},  // 12.5 is an exact half: to the even 12
        {1.005f, 1.0f},   // the float product is exactly 100.5: to 100
        {0.135f, 0.14f},  // the float product is 13.500001, above the half
        {-0.125f, -0.12f}, {0.375f, 0.38f},
    };
    // The comparison is exact, without a tolerance, so a helper must return the very float nearest
    // to the two-decimal value. The case 0.375 gives 37.5, whose even neighbour is 38.
    for (const Case& c : cases) EXPECT_EQ(Rounded(c.in), c.out) << c.in;
    EXPECT_EQ(Rounded((Vector3{0.125f, 0.135f, 1})), (Vector3{0.12f, 0.14f, 1}));
    EXPECT_EQ(RoundedByDecimal((Vector3{0.125f, 0.135f, 1})), (Vector3{0.12f, 0.14f, 1}));
}

// floor(v + 0.5) in float used to round the float just below a half up, and odd values past 2^23
// up by one.
TEST(RoundingTest, WholeNumbersAreExact) {
    // Added to 0.5 in single precision this gives exactly 1, so a floor taken afterwards would
    // answer 1 instead of 0.
    const float belowHalf = std::nextafter(0.5f, 0.0f);  // 0.49999997
    // Floats are a whole unit apart here, so adding 0.5 cannot be represented and the tie goes to
    // the even 8388610.
    const float odd = 8388609.0f;                        // 2^23 + 1
    EXPECT_EQ(RoundHalfToEven(belowHalf), 0);
    EXPECT_EQ(RoundHalfToEven(odd), odd);
    // 2.5 and 3.5 are needed together: rounding halves up would also give 4 for the second, but 3
    // for the first.
    EXPECT_EQ(RoundHalfToEven(2.5f), 2);
    EXPECT_EQ(RoundHalfToEven(3.5f), 4);
    EXPECT_EQ(RoundHalfToEven(-2.5f), -2);
    EXPECT_EQ(RoundHalfToEven(-3.5f), -4);
    EXPECT_EQ(RoundHalfToEven(-0.7f), -1);
}

// Through 7 significant digits the three decimals used to go from 10^4 and whole parts from 10^7;
// non-finite values and a precision of 0 used to give garbage.
TEST(RoundingTest, RoundedValueUsesTheShortestExactDecimal) {
    // The float nearest 2.0005 is really about 2.00049996, just under the half. The result is
    // 2.001 because the short decimal 2.0005 is what gets rounded, with halves going away from
    // zero.
    EXPECT_EQ(GetRoundedValue(2.0005f), 2.001f);
    EXPECT_EQ(GetRoundedValue(-2.0005f), -2.001f);
    EXPECT_EQ(GetRoundedValue(12345.678f), 12345.678f);
    EXPECT_EQ(GetRoundedValue(16777216.0f), 16777216.0f);
    // The carry runs through every digit: 9.9996 becomes 10.000.
    EXPECT_EQ(GetRoundedValue(9.9996f), 10.0f);
    // NaN never equals itself, so it needs isnan rather than an equality check.
    EXPECT_TRUE(std::isnan(GetRoundedValue(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(GetRoundedValue(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());

    // The second argument is the number of steps per unit. Halves go to even in this form: 0.125 ×
    // 100 = 12.5 becomes 12. With 2 steps, 1.26 gives 2.52, then 3, then 1.5; with 0 the value
    // comes back unchanged.
    EXPECT_EQ(GetRoundedValue(0.125f, 100), 0.12f);
    EXPECT_EQ(GetRoundedValue(1.26f, 2), 1.5f);
    EXPECT_EQ(GetRoundedValue(1.26f, 0), 1.26f);
}

TEST(RoundingTest, ChecksumIsTheRoundedHundredfoldBitPattern) {
    EXPECT_EQ(Checksum(0.001f), 0);
    // -0.1 rounds to negative zero, whose bit pattern has the sign bit set; the checksum must
    // still be 0, the same as for positive zero.
    EXPECT_EQ(Checksum(-0.001f), 0);
    // 1 becomes 100.0f, whose bits are 0x42C80000, or 1120403456 in decimal. For -1 only the sign
    // bit differs.
    EXPECT_EQ(Checksum(1), 1120403456);
    EXPECT_EQ(Checksum(-1), static_cast<int32_t>(0xC2C80000u));
}

TEST(TextFormsTest, IndentsVectorsAndArrays) {
    EXPECT_EQ(ToIndent(0), "");
    EXPECT_EQ(ToIndent(-2), "");
    EXPECT_EQ(ToIndent(2), "    ");

    EXPECT_EQ(ArrayToString(std::vector<int>{}), "[]");
    EXPECT_EQ(ArrayToString(std::vector<int>{1, 2}), "[1, 2]");
    EXPECT_EQ(ArrayToString(std::vector<std::string>{"a", "b"}), "[a, b]");
    // A null pointer prints as nothing but keeps its separators, so later elements stay in their
    // places.
    std::vector<std::shared_ptr<int>> withEmpty = {std::make_shared<int>(1), nullptr,
                                                   std::make_shared<int>(3)};
    EXPECT_EQ(ArrayToString(withEmpty), "[1, , 3]");
    Array2D<int> grid(2, 2);
    grid(0, 0) = 1, grid(0, 1) = 2, grid(1, 0) = 3, grid(1, 1) = 4;
    // Each row ends with a comma and a newline, the last one included, so the closing bracket
    // stands on its own line.
    EXPECT_EQ(ArrayToString(grid), "[1 , 2,\n3 , 4,\n]");

    EXPECT_EQ(GroupedFixed(1234567.5f, 6), "1,234,567.500000");
    EXPECT_EQ(GroupedFixed(-12.25f, 2), "-12.25");
    EXPECT_EQ(ToDetailedString((Vector3{0, 0, 0})), "(#0) <0.000000,0.000000,0.000000> ");
    // h(1) = 0x3F800000; h(2) << 2 = 0x40000000 << 2 = 0; h(4) >> 2 = 0x40800000 >> 2.
    EXPECT_EQ(DetailedHash((Vector3{1, 2, 4})), 0x3F800000 ^ (0x40800000 >> 2));
    EXPECT_EQ(ToDetailedString((Vector3{1, 2, 4})).substr(0, 2), "(#");
}

// Fields after the first used to go unpadded: 65 seconds read "1:5", like 1:50.
TEST(TextFormsTest, TimeSpansPadEveryFieldAfterTheFirst) {
    EXPECT_EQ(GetTimeSpanToDHMSString(TimeSpan::zero()), "00:00");
    // Negative spans are shown as zero, not with a minus sign.
    EXPECT_EQ(GetTimeSpanToDHMSString(-seconds(5)), "00:00");
    EXPECT_EQ(GetTimeSpanToDHMSString(minutes(59) + seconds(5)), "59:05");
    EXPECT_EQ(GetTimeSpanToDHMSString(hours(1) + minutes(2) + seconds(3)), "01:02:03");
    EXPECT_EQ(GetTimeSpanToDHMSString(days(1) + hours(2) + minutes(3) + seconds(4)), "1.02:03:04");
    // Left-over seconds are dropped, not rounded: 7 min 30 s stays 07.
    EXPECT_EQ(GetTimeSpanToDHMString(minutes(7) + seconds(30)), "07");
    EXPECT_EQ(GetTimeSpanToDHMString(hours(3) + minutes(7)), "03:07");
    EXPECT_EQ(GetTimeSpanToDHMString(days(2) + hours(3) + minutes(7)), "2.03:07");
    // Days are folded into the leading field, 1440 + 1 = 1441 minutes, and that field is not
    // padded.
    EXPECT_EQ(GetTimeSpanToMinutesString(days(1) + minutes(1) + seconds(5)), "1441:05");
    EXPECT_EQ(GetTimeSpanToMinutesString(seconds(65)), "1:05");
    EXPECT_EQ(GetTimeSpanToHoursString(days(1) + hours(1) + minutes(5)), "25:05");
}

TEST(TextFormsTest, DatesInTheirPatterns) {
    const DateTime at =
        sys_days(2024y / 3 / 7) + hours(14) + minutes(5) + seconds(9) + milliseconds(250);
    EXPECT_EQ(ToStringWithSeconds(at), "03/07/2024 14:05:09");
    EXPECT_EQ(ToStringWithHoursAndMinutes(at), "14 H 5MIN");
    EXPECT_EQ(ToStringWithHoursAndMinutes(sys_days(2024y / 3 / 7) + hours(14)), "14 H");
    // 250 + 500 ms stays within second 9, while 250 + 800 ms crosses into second 10.
    EXPECT_TRUE(EqualsDateTimeWithoutMilliSeconds(at, at + milliseconds(500)));
    EXPECT_FALSE(EqualsDateTimeWithoutMilliSeconds(at, at + milliseconds(800)));
}

// Counts how many times a value went through Clone; a plain copy leaves the count as it was, so
// the tests can tell the two apart.
struct Counted {
    int value = 0;
    int clones = 0;
    Counted Clone() const { return {value, clones + 1}; }
    bool operator==(const Counted&) const = default;
};

TEST(ReshapeTest, RoundTripGivesACopyMadeOfClones) {
    Array2D<Counted> grid(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) grid(i, j) = {10 * i + j, 0};
    const std::vector<Counted> flat = ToOneDimensionArray(grid);
    ASSERT_EQ(flat.size(), 6u);
    EXPECT_EQ(flat[1].value, 10);  // (1, 0) lands at 1 + 2 × 0
    EXPECT_EQ(flat[2].value, 1);   // (0, 1) lands at 0 + 2 × 1
    const auto back = ToTwoDimensionalArray(flat, 2, 3);
    ASSERT_TRUE(back.has_value());
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ((*back)(i, j).value, grid(i, j).value);
            // One clone for flattening and one for rebuilding.
            EXPECT_EQ((*back)(i, j).clones, 2);
        }
    EXPECT_EQ(CloneList(flat)[0].clones, 2);
}

// Negative sizes and short sources used to be read out of bounds.
TEST(ReshapeTest, BadSizesAndShortSourcesAreRefused) {
    const std::vector<int> four = {1, 2, 3, 4};
    const auto none = ToTwoDimensionalArray(four, -1, 3);
    // A negative size counts as 0 and still yields a grid, an empty one. Only a source too short
    // for the cells asked for, 4 values for 2 × 3, yields no value.
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->rows(), 0);
    EXPECT_EQ(ToTwoDimensionalArray(four, 2, -5)->columns(), 0);
    EXPECT_FALSE(ToTwoDimensionalArray(four, 2, 3).has_value());
}

using TransformSetterTest = testing::GameTest;

TEST_F(TransformSetterTest, SettersReplaceOnlyTheNamedParts) {
    GameObject* parent = rt.CreateStagedObject("parent");
    GameObject* child = rt.CreateStagedObject("child");
    child->transform()->SetParent(parent->transform());
    rt.MakeLive({parent});
    // The offset makes local and world x differ by 10, so a setter working in the wrong space is
    // caught.
    parent->transform()->SetLocalPosition({10, 0, 0});
    Transform& t = *child->transform();
    SetLocalPosition(t, 1, 2, 3);
    SetPositionY(t, 7);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 7, 3}));
    SetPositionXZ(t, 0, 0);
    // World x of 0 under a parent at 10 is local -10; y keeps its 7.
    EXPECT_EQ(t.localPosition(), (Vector3{-10, 7, 0}));
    SetLocalPositionYZ(t, 1, 1);
    EXPECT_EQ(t.position(), (Vector3{0, 1, 1}));

    SetLocalRotation(t, 0, 90, 0);
    SetLocalRotationZ(t, 30);
    const Vector3 e = t.localEulerAngles();
    // Angles are compared with a tolerance because they are converted to a rotation and back.
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    t.SetLocalScale({2, 2, 2});
    LocalReset(t);
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(t.localPosition(), (Vector3{0, 0, 0}));
    EXPECT_NEAR(t.localEulerAngles().y, 0, 1e-3);
}

}  // namespace
}  // namespace bladebolt
