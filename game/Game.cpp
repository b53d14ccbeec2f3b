// The game library starts empty; systems arrive in their own folders.
