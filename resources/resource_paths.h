// Paths of the compiled-in icons and board pictures (see CMakeLists.txt beside this file).
#pragma once

namespace quillet::resources {

// The program's icon (monitor with a green grid and a white wave): 32 x 32 and 16 x 16, 16 colours.
inline constexpr const char *programIcon = ":/icons/quillet.ico";
// The main window's own icon (a coin over a bus line): 32 x 32 and 16 x 16, 16 colours.
inline constexpr const char *mainWindowIcon = ":/icons/main_window.ico";

// Sorvik board: connector edge with the power and bus pin tables (JPEG, 664 x 386).
inline constexpr const char *sorvikConnectorPicture = ":/pictures/sorvik_connector.jpg";
// Sorvik board from above: LEDs, reset switch and jumpers (JPEG, 634 x 429).
inline constexpr const char *sorvikLedsJumpersPicture = ":/pictures/sorvik_leds_jumpers.jpg";
// Tamrel board layout (BMP, 24 bits a pixel, 729 x 487).
inline constexpr const char *tamrelLayoutPicture = ":/pictures/tamrel_layout.bmp";
// Tamrel connector edge above the pin tables (BMP, 24 bits a pixel, 768 x 619).
inline constexpr const char *tamrelConnectorPicture = ":/pictures/tamrel_connector.bmp";
// Photograph of the Sorvik board for the about screen (JPEG, 250 x 185).
inline constexpr const char *sorvikPhoto = ":/pictures/sorvik_photo.jpg";
// The maker's logo for the about screen (GIF, 85 x 101).
inline constexpr const char *pellwardLogo = ":/pictures/pellward_logo.gif";

} // namespace quillet::resources
