/*
 * Integer bit masks for sorting things into groups, where each category owns one bit, so masks
 * combine with OR and are tested with AND.
 */
#pragma once

namespace velmoor {

// Named category bits: CatN is bit N - 1; All is the 31 low bits.
struct CollisionCategories {
    static constexpr int None = 0;
    // The largest 32-bit signed int: the sign bit belongs to no category, so All stays positive.
    static constexpr int All = 2147483647;
    static constexpr int Cat1 = 1 << 0, Cat2 = 1 << 1, Cat3 = 1 << 2, Cat4 = 1 << 3, Cat5 = 1 << 4, Cat6 = 1 << 5,
                         Cat7 = 1 << 6, Cat8 = 1 << 7, Cat9 = 1 << 8, Cat10 = 1 << 9, Cat11 = 1 << 10,
                         Cat12 = 1 << 11, Cat13 = 1 << 12, Cat14 = 1 << 13, Cat15 = 1 << 14, Cat16 = 1 << 15,
                         Cat17 = 1 << 16, Cat18 = 1 << 17, Cat19 = 1 << 18, Cat20 = 1 << 19, Cat21 = 1 << 20,
                         Cat22 = 1 << 21, Cat23 = 1 << 22, Cat24 = 1 << 23, Cat25 = 1 << 24, Cat26 = 1 << 25,
                         Cat27 = 1 << 26, Cat28 = 1 << 27, Cat29 = 1 << 28, Cat30 = 1 << 29, Cat31 = 1 << 30;
};

}  // namespace velmoor
