#pragma once

// The Material Icons code points of the import screens; the look kit's icon
// map turns each into a glyph of the installed font.
namespace penmark::import::icons {

inline constexpr char32_t kReviewTitle = 63566;    // the review's top bar
inline constexpr char32_t kNoMatchingFiles = 984321;
inline constexpr char32_t kImportButton = 57689;
inline constexpr char32_t kCancel = 0xE5CD;        // close

inline constexpr char32_t kBooksHeader = 63568;
inline constexpr char32_t kFolder = 63358;
inline constexpr char32_t kDocument = 63668;
inline constexpr char32_t kSelectAll = 57688;
inline constexpr char32_t kDeselectAll = 61254;
inline constexpr char32_t kExpandExpanded = 57926;
inline constexpr char32_t kExpandCollapsed = 57695;

inline constexpr char32_t kCategory = 0xE574;      // category
inline constexpr char32_t kAdd = 0xE145;           // add
inline constexpr char32_t kImage = 0xE3F4;         // image
inline constexpr char32_t kBrokenImage = 0xE3AD;   // broken_image
inline constexpr char32_t kDelete = 0xE872;        // delete
inline constexpr char32_t kClose = 0xE5CD;         // close

inline constexpr char32_t kUpdated = 57689;
inline constexpr char32_t kSkipped = 58813;
inline constexpr char32_t kMissing = 984328;

inline constexpr char32_t kActions = 0xE047;
inline constexpr char32_t kCreateSection = 0xE1B2;
inline constexpr char32_t kImportDocuments = 0xEFAE;
inline constexpr char32_t kImportFolder = 0xF031E;
inline constexpr char32_t kCheckForChanges = 0xE15A;

} // namespace penmark::import::icons
