// status_item_images.h: the pictures of Zentile's status items, drawn in code so that the tray and
// the settings application's General page, which shows where the icon sits, show the same one.
#pragma once

#include <string>

#include <QImage>

namespace ui {

// The status items' images, drawn as template images (black on transparent, 18 points square):
// "ZentileIconTemplate", "RecentlyMinimizedWindowIconTemplate", "RecentlyMinimizedWindowIcon11Template".
QImage statusItemTemplateImage(const std::string& name);
// A template image as a tray shows it, whatever the tray's colour: the shape in white on a dark
// rounded plate (the tray does not tint template images as a menu bar does).
QImage statusItemTrayImage(const QImage& templateImage);

}  // namespace ui
