// Where the plug-in's reports reach a VST 2.4 host.
