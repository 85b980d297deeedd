#!/usr/bin/perl
# Derives what the release DLL imports from its own objects: every symbol
# that no object defines, sorted by the DLL that provides it, one .def file
# per DLL (the lists kept in src/release/imports).
#   derive-imports.pl --nm NM --dlltool DLLTOOL --host-header orbiter_sdk.h
#                     --library-header vorrel.h --system LIB.a... --out DIR OBJECT...
# - C++ names imported with dllimport (__imp_?...), and C++ names in the scope
#   of a class that the host header exports (class OAPIFUNC NAME), come from
#   orbiter.exe; those of a class the library header exports (class VORRELAPI
#   NAME) from Vorrel.dll. The host's free functions are C++ names too.
# - C names from the system DLL whose import library (--system, in the order
#   given: mingw-w64's) lists them.
# - Anything else is a fault: a function declared and never defined, or an
#   import from a DLL the module must not use.
use strict;
use warnings;

use Getopt::Long;

my ($nm, $dlltool, $hostHeader, $libraryHeader, $out) = ('llvm-nm', 'dlltool');
my @system;
GetOptions('nm=s' => \$nm, 'dlltool=s' => \$dlltool, 'host-header=s' => \$hostHeader,
           'library-header=s' => \$libraryHeader, 'system=s{1,}' => \@system, 'out=s' => \$out)
  && $hostHeader && $libraryHeader && $out && @system && @ARGV
  or die "usage: derive-imports.pl --nm NM --dlltool DLLTOOL --host-header H --library-header H "
       . "--system LIB.a... --out DIR OBJECT...\n";
my @objects = @ARGV;

# Made by the linker itself.
my %synthetic = map { $_ => 1 } qw(___ImageBase ___safe_se_handler_table ___safe_se_handler_count);

sub run {
    open my $fh, '-|', @_ or die "derive-imports: cannot run $_[0]: $!\n";
    my @lines = map { s/\n$//r } <$fh>;
    close $fh or die "derive-imports: @_ failed\n";
    return @lines;
}

sub exportedClasses {
    my ($header, $macro) = @_;
    open my $fh, '<', $header or die "derive-imports: $header: $!\n";
    my %classes;
    while (<$fh>) { $classes{$1} = 1 if /^\s*class\s+$macro\s+(\w+)/ }
    die "derive-imports: $header exports no class ($macro)\n" unless %classes;
    return \%classes;
}
my $hostClasses = exportedClasses($hostHeader, 'OAPIFUNC');
my $libraryClasses = exportedClasses($libraryHeader, 'VORRELAPI');

my (%defined, %undefined);
for my $object (@objects) {
    for (run($nm, '-P', $object)) {
        my ($name, $type) = split ' ';
        next unless defined $type;
        if ($type eq 'U') { $undefined{$name} = 1 } else { $defined{$name} = 1 }
    }
}

# The outermost scope of an MSVC name: ?f@Inner@Outer@@..., ??0Class@@...
sub outerScope {
    (my $q = shift) =~ s/^\?(\?_?.)?//;
    $q =~ s/@@.*//s;
    my @parts = split /@/, $q;
    return $parts[-1];
}

my %system; # symbol -> DLL
for my $lib (@system) {
    my ($dll) = run($dlltool, '-I', $lib);
    die "derive-imports: $lib names no DLL\n" unless $dll;
    for (run($nm, $lib)) {
        $system{$1} //= $dll if /^[0-9a-f]*\s+I __imp_(\S+)$/;
    }
}

my (%imports, @faults);
for my $symbol (sort keys %undefined) {
    next if $defined{$symbol} || $synthetic{$symbol};
    my $dllimport = $symbol =~ s/^__imp_//;
    next if $dllimport && $defined{$symbol};
    my $dll;
    if ($symbol =~ /^\?/) {
        my $scope = outerScope($symbol);
        $dll = $libraryClasses->{$scope} ? 'Vorrel.dll'
             : $dllimport || $hostClasses->{$scope} ? 'orbiter.exe' : undef;
    } else {
        $dll = $system{$symbol};
    }
    if (!$dll) { push @faults, $symbol; next }
    # The .def names carry no C prefix; MSVC names stay whole.
    $imports{$dll}{$symbol =~ /^\?/ ? $symbol : $symbol =~ s/^_//r} = 1;
}
die "derive-imports: defined by no object and imported from no allowed DLL:\n"
  . join('', map { "  $_\n" } @faults) if @faults;

mkdir $out unless -d $out;
unlink glob("$out/*.def"); # a DLL no longer imported from loses its list
for my $dll (sort keys %imports) {
    open my $fh, '>', "$out/$dll.def" or die "derive-imports: $out/$dll.def: $!\n";
    print $fh "; What the release DLL imports from $dll, derived from its objects by\n";
    print $fh "; src/release/derive-imports.pl (target palvane_imports). Do not edit.\n";
    print $fh "LIBRARY \"$dll\"\nEXPORTS\n";
    print $fh "    $_\n" for sort keys %{$imports{$dll}};
    close $fh;
}
