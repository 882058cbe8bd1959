#pragma once

#include <OgreLog.h>
#include <OgreString.h>
#include <string>
#include <vector>

// Collects every engine log line that reports an error, a warning or an unsupported
// program: GLSL compile and link logs, script compiler complaints, missing textures.
struct EngineLogProblems : public Ogre::LogListener {
    std::vector<std::string> lines;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        // The driver's extension lists name extensions such as GL_KHR_no_error.
        if (message.find("EXTENSIONS = ") != std::string::npos)
            return;
        std::string lower = message;
        Ogre::StringUtil::toLowerCase(lower);
        const bool problem = level == Ogre::LML_CRITICAL || lower.find("error") != std::string::npos ||
                             lower.find("warning") != std::string::npos ||
                             lower.find("not supported") != std::string::npos;
        if (problem)
            lines.push_back(message);
    }
};
