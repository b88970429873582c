#pragma once

// What the application presents when launching finishes.
enum class LaunchPresentation {
    // A test run; or onboarding completed and the welcome window not wanted.
    none = 0,
    // Onboarding not completed: the "library" window with the onboarding view.
    onboarding = 1,
    // Onboarding completed and the welcome window wanted at launch.
    welcome = 2,
};

inline LaunchPresentation launchPresentationFor(bool isTestRun, bool hasCompletedOnboarding, bool showWelcomeAtLaunch)
{
    if (isTestRun)
        return LaunchPresentation::none;
    if (!hasCompletedOnboarding)
        return LaunchPresentation::onboarding;
    return showWelcomeAtLaunch ? LaunchPresentation::welcome : LaunchPresentation::none;
}
