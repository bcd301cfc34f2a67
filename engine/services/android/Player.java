// The engine's Java player class: the host's activity sets itself here before the game starts.
package engine.services;

public final class Player {
    public static android.app.Activity currentActivity;

    private Player() {}
}
