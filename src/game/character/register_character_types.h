#pragma once
// Registers the rider and vehicle presentation components with the class registry so the model
// templates can author them. Safe to call more than once.
void RegisterCharacterTypes();
