#include "demo/DemoApplication.h"

#include <OgreFont.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include <OgreTextAreaOverlayElement.h>
#include <algorithm>

#include "benchmark/ResultFile.h"
#include "demo/OverlayTexts.h"

namespace {
// The panel that holds a caption is its translucent backing: it is fitted around the
// text so the text reads over any scene, and hidden when there is no text at all.
void fitBacking(Ogre::OverlayElement* element, const std::string& text)
{
    Ogre::OverlayContainer* backing = element->getParent();
    auto* textArea = dynamic_cast<Ogre::TextAreaOverlayElement*>(element);
    if (!backing || !textArea || !textArea->getFont())
        return;
    if (text.empty()) {
        backing->hide();
        return;
    }
    const Ogre::Font& font = *textArea->getFont();
    const Ogre::Real charHeight = textArea->getCharHeight();
    // Like the text area itself, a space without a set width is as wide as a '0'.
    const Ogre::Real spaceWidth =
        textArea->getSpaceWidth() > 0 ? textArea->getSpaceWidth() : font.getGlyphAspectRatio('0') * charHeight;
    Ogre::Real lineWidth = 0;
    Ogre::Real widest = 0;
    int lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
        } else if (c == ' ') {
            lineWidth += spaceWidth;
        } else {
            lineWidth += font.getGlyphAspectRatio(c) * charHeight;
        }
    }
    widest = std::max(widest, lineWidth);
    const Ogre::Real margin = element->getLeft();
    backing->setDimensions(widest + 2 * margin, lines * charHeight + 2 * element->getTop());
    backing->show();
}
}

void DemoApplication::refreshOverlay()
{
    const std::vector<bool> declared = parameters.declaredRows();
    OverlayTexts texts = informationTexts({infoPage, grid, cameraMode.freeCamera, parameters.values(), declared, roomSetText});
    // A benchmark whose results could not be written says so until the program ends.
    for (const std::string& failure : resultWriteFailures())
        texts.first += "\nCould not write " + failure;
    setOverlayTexts(texts.first, texts.second);
    // Beside the detail page's keys, which are the page's own, a pointer to the panel and
    // to every key in its list; the other pages stay as they are.
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    if (!overlays.hasOverlayElement("HUD/PanelHint"))
        return;
    Ogre::OverlayElement* hint = overlays.getOverlayElement("HUD/PanelHint");
    const std::string text = infoPage == 1 ? panelHintText() : "";
    hint->setCaption(Ogre::DisplayString(text));
    fitBacking(hint, text);
    const Ogre::OverlayElement* keys = overlays.getOverlayElement("HUD/ButtonsBacking");
    hint->getParent()->setTop(keys->getTop() + keys->getHeight() + 6);
}

void DemoApplication::setOverlayTexts(const std::string& first, const std::string& second)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayElement* materials = overlays.getOverlayElement("HUD/Materials");
    materials->setCaption(Ogre::DisplayString(first));
    fitBacking(materials, first);
    Ogre::OverlayElement* buttons = overlays.getOverlayElement("HUD/Buttons");
    buttons->setCaption(Ogre::DisplayString(second));
    fitBacking(buttons, second);
}
